/*
 * Shows the delivery protocols of one kind by turning the filter panel into a condition on the
 * shared query DM1->zqProtocolos. The constructor builds and wires the controls; FormCreate gives
 * them their starting values and only then sets FPronto, so those first changes do not query. From
 * then on a changed filter leads to Filtrar, which reads the query under the text of Condicao.
 * Printing and generating finish with Filtrar too, so the rows show the state they left behind.
 * FormClose takes the condition off again, since the query belongs to DM1 and not to this window.
 */
#include "UlstProtocolos.h"

#include "ComboBoxEx2.h"
#include "EditEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGeracaoUmaVez.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "UProtocolos.h"
#include "UString.h"
#include "UfchProtocolos.h"
#include "UrptProtocolo.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QVBoxLayout>

TlstProtocolos::TlstProtocolos(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de protocolos"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsProtocolos);
    cxGrid1DBTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *painel = new QWidget(this);
    auto *l = new QHBoxLayout(painel);
    cbTipo = new TComboBoxEx2(painel);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Condicao reads the bracketed number back as the state code, so "[4] Na Central" becomes
    // h.tipo = 4. The entry for all must stay first, because a condition is added only for an
    // index above 0.
    cbTipo->SetItems({QStringLiteral(" - Todos"), QStringLiteral("[1] Criação"), QStringLiteral("[2] Conferência 1"),
                      QStringLiteral("[3] Conferência 2"), QStringLiteral("[4] Na Central"),
                      QStringLiteral("[5] Saiu para entrega"), QStringLiteral("[6] Entregue"),
                      QStringLiteral("[7] Recusado"), QStringLiteral("[8] Fechado"),
                      QStringLiteral("[9] Não encontrado")});
    dtpInicio = new QDateEdit(painel);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new QDateEdit(painel);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    edtCliente = new TEditEx(painel);
    edtCliente->setObjectName(QStringLiteral("edtCliente"));
    edtCliente->setReadOnly(true);
    edtCliente->setText(QStringLiteral("TODOS"));
    btnCliente = new QPushButton(QStringLiteral("..."), painel);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    cbResponsavel = new TComboBoxEx2(painel);
    cbResponsavel->setObjectName(QStringLiteral("cbResponsavel"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             new QLabel(QStringLiteral("Tipo"), painel), cbTipo, new QLabel(QStringLiteral("Período de"), painel),
             dtpInicio, new QLabel(QStringLiteral(" a "), painel), dtpFim,
             new QLabel(QStringLiteral("Cliente"), painel), edtCliente, btnCliente,
             new QLabel(QStringLiteral("Responsável"), painel), cbResponsavel})
        l->addWidget(w);
    // The cast is unchecked and relies on the base list being laid out in a QVBoxLayout. Index 0
    // puts the filters above everything the base placed there.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, painel);
    QWidget *item = nullptr;
    auto *barra = static_cast<QHBoxLayout *>(lcBotoes->layout());
    btnGerarProtocolos =
        NovoBotao(barra, QStringLiteral("btnGerarProtocolos"), QStringLiteral("Gerar Protocolos"), {}, item);
    SetClique(btnGerarProtocolos, [this](QObject *) { btnGerarProtocolosClick(); });
    SetClique(BtnPrint, [this](QObject *) { btnImprimirClick(); });
    SetClique(btnCliente, [this](QObject *) { btnClienteClick(); });
    FFiltro.Acompanhar({cbTipo, dtpInicio, dtpFim, edtCliente, cbResponsavel});
    // Every change of a filter filters, also one made by the program once the list is ready.
    const auto filtrar = [this] {
        if (FPronto)
            Proteger([this] { Filtrar(); });
    };
    connect(cbTipo, &QComboBox::currentIndexChanged, this, filtrar);
    connect(cbResponsavel, &QComboBox::currentIndexChanged, this, filtrar);
    connect(dtpInicio, &QDateEdit::dateChanged, this, filtrar);
    connect(dtpFim, &QDateEdit::dateChanged, this, filtrar);
    // The record form stores the list's own kind.
    Ficha = TFormClass(QStringLiteral("TfchProtocolos"), [this] {
        auto *f = new TfchProtocolos;
        // fTipo is read when a form is made, not while the constructor runs, so a Tipo set later
        // through the property still reaches the form.
        f->SetTipo(fTipo);
        return f;
    });
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
    ImprimirRecibos = [this](const QString &ids, bool pessoal) {
        TrptProtocolo r(pessoal, this);
        r.Ids = ids;
        // exec blocks until the receipt window closes, so the Filtrar that follows in
        // btnImprimirClick reads the protocols as they are after printing.
        r.exec();
    };
}

void TlstProtocolos::FormCreate()
{
    TlstBase::FormCreate();
    const QDate hoje = QDate::currentDate();
    // The period starts as the whole current month: opened on 10 February 2024, it runs from 1 to
    // 29 February.
    dtpInicio->setDate(QDate(hoje.year(), hoje.month(), 1));
    dtpFim->setDate(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    cbResponsavel->SetFonte([] {
        return MontaListaCombo(
            *DM1->FDConnection,
            QStringLiteral("SELECT o.idOperador, o.nomeExibicao FROM acesso_operadores o WHERE o.tipo "
                           "= 'U' AND o.status = 0 AND o.idOperador IN (SELECT idFuncionario FROM "
                           "setores_por_pessoa) ORDER BY o.nomeExibicao"),
            QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos"), true);
    });
    cbResponsavel->MostrarItensInteiros();
    // An operator who is not among the responsibles gives no valid index; max turns a -1 into 0,
    // which Condicao treats as no filter.
    cbResponsavel->SetItemIndex(std::max(0, IndiceDoCodigo(cbResponsavel->Items(), IdOperadorLogado, 0, true)));
    cbTipo->SetItemIndex(0);
    // Set last: any earlier, each starting value above would run the query with the panel half
    // filled.
    FPronto = true;
}

void TlstProtocolos::FormShow()
{
    // The condition goes in before the base class shows the list, so the rows of an unfiltered
    // query are not what it starts from.
    Filtrar();
    TlstBase::FormShow();
}

void TlstProtocolos::FormClose()
{
    // Cleared before the condition is removed, so that a control changing during the close cannot
    // put it back.
    FPronto = false;
    SQLRemoveWhere(*DM1->zqProtocolos, false);
    TlstBase::FormClose();
}

QString TlstProtocolos::Condicao() const
{
    // The clamp keeps the index inside the table whatever the property was given: a Tipo of 7 is
    // read as 3, a negative one as 0.
    const QString letra = TiposProtocolo[size_t(std::clamp(fTipo, 0, 3))];
    // Both days count in full: 1 to 29 February 2024 becomes BETWEEN "2024-02-01 00:00:00" AND
    // "2024-02-29 23:59:59". A start after the end matches no row. The aliases pr and h must exist
    // in the SQL of zqProtocolos.
    QString c = QStringLiteral("pr.tipo = '%1' AND (h.dtHrRegistro BETWEEN \"%2 00:00:00\" AND \"%3 23:59:59\")")
                    .arg(letra, dtpInicio->date().toString(Qt::ISODate), dtpFim->date().toString(Qt::ISODate));
    bool ok = false;
    const int responsavel = ExtrairCodigo(cbResponsavel->currentText()).toInt(&ok);
    // ok is shared by the three conversions below and above, so each test must directly follow its
    // own toInt. A text without a numeric code adds no condition instead of filtering by 0.
    if (cbResponsavel->currentIndex() > 0 && ok)
        c += QStringLiteral(" AND pr.idResponsavel = %1").arg(responsavel);
    const int estado = cbTipo->GetCode().toInt(&ok);
    if (cbTipo->currentIndex() > 0 && ok)
        c += QStringLiteral(" AND h.tipo = %1").arg(estado);
    const int cliente = ExtrairCodigo(edtCliente->text()).toInt(&ok);
    if (edtCliente->text() != QLatin1String("TODOS") && ok)
        c += QStringLiteral(" AND pr.idPessoa = %1").arg(cliente);
    return c;
}

void TlstProtocolos::Filtrar()
{
    FFiltro.Ler([this] { SQLAddWhere(*DM1->zqProtocolos, Condicao()); });
}

void TlstProtocolos::btnClienteClick()
{
    const std::optional<QVariantMap> linha =
        ListaAuxiliar(QStringLiteral("Lista auxiliar de Clientes"), ConsultaClientesProtocolo());
    if (!linha)
        return;
    // The code goes in brackets because Condicao extracts it from this text: "[12] Padaria"
    // filters by pr.idPessoa = 12. No signal of this edit is connected to the filter, hence the
    // explicit Filtrar afterwards.
    edtCliente->setText(QStringLiteral("[%1] %2").arg(linha->value(QStringLiteral("ID")).toString(),
                                                      linha->value(QStringLiteral("Razão Social")).toString()));
    Filtrar();
}

QList<qint64> TlstProtocolos::Selecionados() const
{
    QList<qint64> ids;
    data::DataSet *ds = DM1->zqProtocolos;
    // The column is looked up once and the values are read by row number, which leaves the current
    // record where it is. This needs the grid rows to stand in the order of the dataset's records.
    const int campo = ds->FieldByName(QStringLiteral("idProtocolo"))->Index();
    for (const QModelIndex &i : cxGrid1DBTableView1->selectionModel()->selectedRows())
        ids << ds->ValueAt(i.row(), campo).toLongLong();
    return ids;
}

void TlstProtocolos::btnImprimirClick()
{
    const QList<qint64> ids = Selecionados();
    if (ids.isEmpty())
        return;
    QStringList texto;
    for (qint64 id : ids)
        texto << QString::number(id);
    // The numbers go as one text, such as "12,15,20". Kind 2 is the one that prints the personnel
    // receipt.
    ImprimirRecibos(texto.join(QLatin1Char(',')), fTipo == 2);
    Filtrar();
}

void TlstProtocolos::btnGerarProtocolosClick()
{
    Proteger([this] {
        if (ExibirMensagem(
                QStringLiteral(
                    "Deseja gerar protocolos agrupados por cliente para TODOS os impostos NÃO protocolados?"),
                windowTitle(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
            return;
        data::Connection &c = *DM1->FDConnection;
        // First what a run of unknown outcome did, before the proposal reads.
        TGeracaoUmaVez geracao(c, FGeracao, windowTitle());
        const TTipoProtocolo tipo = TTipoProtocolo(std::clamp(fTipo, 0, 3));
        // The month of the taxes the protocols take; an earlier run found
        // stored took them, so its month.
        const QDate proposta = geracao.AnteriorGravada() ? FCompetenciaGerada : TProtocolos().MesDosProtocolos(true);
        QDate competencia;
        // Giving up the month leaves before anything is generated; Desistir closes the attempt on
        // this path, which reaches neither Gravada nor Gerar.
        if (!PedirCompetenciaProtocolo(competencia, proposta)) {
            geracao.Desistir();
            return;
        }
        static const char *const tipos[] = {"", " fiscais", " pessoais", " de auditoria"};
        // Kind 2 with March 2024 gives "protocolos pessoais de 03/2024"; kind 0 adds no adjective.
        // Gravada and Gerar must receive the same text, as it names what the run was for.
        const QString alvo =
            QStringLiteral("protocolos%1 de %2")
                .arg(QString::fromUtf8(tipos[int(tipo)]), competencia.toString(QStringLiteral("MM/yyyy")));
        int feitos = 0;
        // A count found here comes from the earlier run and is reported as it stands, without
        // generating again.
        if (const std::optional<int> antes = geracao.Gravada(alvo))
            feitos = *antes;
        else
            // Another workstation protocolling or writing off the same taxes:
            // the whole month again, from the candidates as they are then.
            feitos = geracao.Gerar(alvo, [&] {
                // Kept before the generation starts, so that the month is known for the next
                // proposal even when this run ends without a clear outcome.
                FCompetenciaGerada = competencia;
                TProtocolos p;
                p.Operador = IdOperadorLogado.toInt();
                p.Tipo = tipo;
                p.Competencia = competencia;
                return p.GerarProtocolos(true);
            });
        Filtrar();
        // How many, so that a run that found nothing does not read as done.
        ExibirMensagem(QString::number(feitos) + QStringLiteral(" protocolos gerados."), windowTitle(),
                       ui::MbIconInformation);
    });
}
