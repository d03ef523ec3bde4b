/*
 * Lists the generated taxes of one client, narrowed by filters, and gathers the client's taxes
 * into a protocol. Each filter change runs Filtrar(), which puts the text built by Condicao() into
 * the query held in DM1 and then lets AvisarFiltros() explain an empty result. Changing the client
 * repeats this and also tells the label window. Adding, editing, deleting and generating a
 * protocol first ask whether the logged operator is responsible for the client.
 */
#include "UlstImpostosGerados.h"

#include "ComboBoxEx2.h"
#include "Connection.h"
#include "DatasetModel.h"
#include "ListBoxEx.h"
#include "Prompt.h"
#include "Query.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UProtocolos.h"
#include "UServicosPrincipal.h"
#include "UString.h"
#include "UVerificaResponsavel.h"
#include "UfchImpostosGerados.h"
#include "UrptEtiquetaImpostos.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TlstImpostosGerados::TlstImpostosGerados(QWidget *parent) : TlstBase(parent)
{
    setWindowTitle(QStringLiteral("Lista de impostos gerados"));
    cxGrid1DBTableView1->SetDataSource(DM1->dsImpostosGerados);
    auto *painel = new QWidget(this);
    auto *filtros = new QHBoxLayout(painel);
    // Builds one labelled filter and wires it to Filtrar(). activated is emitted for a choice of
    // the user. "Imposto" starts without items because its list comes from the database in
    // FormCreate.
    auto combo = [&](const QString &nome, const QString &rotulo, const QStringList &itens) {
        auto *c = new TComboBoxEx2(painel);
        c->setObjectName(nome);
        c->SetItems(itens);
        filtros->addWidget(new QLabel(rotulo, painel));
        filtros->addWidget(c);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { Proteger([this] { Filtrar(); }); });
        return c;
    };
    cbImposto = combo(QStringLiteral("cbImposto"), QStringLiteral("Imposto"), {});
    cbStatus =
        combo(QStringLiteral("cbStatus"), QStringLiteral("Status"),
              {QStringLiteral("Todos"), QStringLiteral("Aberto"), QStringLiteral("Vencido"), QStringLiteral("Pago")});
    cbProtocolado = combo(QStringLiteral("cbProtocolado"), QStringLiteral("Protocolado"),
                          {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    cbOcorrencia = combo(QStringLiteral("cbOcorrencia"), QStringLiteral("Ocorrência"),
                         {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    cbCompetencia = new QCheckBox(QStringLiteral("Competência"), painel);
    cbCompetencia->setObjectName(QStringLiteral("cbCompetencia"));
    dtpCompetencia = new QDateEdit(painel);
    dtpCompetencia->setObjectName(QStringLiteral("dtpCompetencia"));
    dtpCompetencia->setDisplayFormat(QStringLiteral("MM/yyyy"));
    filtros->addWidget(cbCompetencia);
    filtros->addWidget(dtpCompetencia);
    filtros->addStretch(1);
    connect(cbCompetencia, &QCheckBox::clicked, this, [this] { Proteger([this] { Filtrar(); }); });
    // The month counts only while the box is checked, so changing it with the box clear would
    // repeat the same query. This also keeps the date set in FormCreate from running the filter
    // early.
    connect(dtpCompetencia, &QDateEdit::userDateChanged, this, [this] {
        if (cbCompetencia->isChecked())
            Proteger([this] { Filtrar(); });
    });
    // The caption sits in the title bar a maximised window hides: the client
    // is named inside it too, and an empty list says what its filters leave out.
    lblCliente = new QLabel(this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    lblFiltros = NovoAviso(this, QStringLiteral("lblFiltros"));
    // The casts are unchecked: they rely on the base class having given the window a vertical
    // layout and lcBotoes a horizontal one. The three inserts push the existing content down,
    // leaving client, filters and notice on top in that order.
    auto *coluna = static_cast<QVBoxLayout *>(layout());
    coluna->insertWidget(0, lblCliente);
    coluna->insertWidget(1, painel);
    coluna->insertWidget(2, lblFiltros);
    // Rows also come and go without Filtrar(), for instance when the last one is deleted, so the
    // notice follows the grid's model as well.
    const auto avisar = [this] { Proteger([this] { AvisarFiltros(); }); };
    data::DatasetModel *modelo = cxGrid1DBTableView1->DatasetModel();
    connect(modelo, &QAbstractItemModel::modelReset, this, avisar);
    connect(modelo, &QAbstractItemModel::rowsInserted, this, avisar);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, avisar);

    QWidget *item = nullptr;
    auto *barra = static_cast<QHBoxLayout *>(lcBotoes->layout());
    btnEtiquetas = NovoBotao(barra, QStringLiteral("btnEtiquetas"), QStringLiteral("Etiquetas"), {}, item);
    btnGerarProtocolo =
        NovoBotao(barra, QStringLiteral("btnGerarProtocolo"), QStringLiteral("Gerar Protocolo"), {}, item);
    // The label printing of generated taxes opens once its form is there.
    btnEtiquetas->setEnabled(FormularioRegistrado(QStringLiteral("TrptEtiquetaImpostos")) != nullptr);
    // The form is looked up again on the click, so a null result opens nothing.
    SetClique(btnEtiquetas, [this](QObject *) {
        if (const TFormClass *c = FormularioRegistrado(QStringLiteral("TrptEtiquetaImpostos")))
            MDI->CriaForm(*c);
    });
    SetClique(btnGerarProtocolo, [this](QObject *) { btnGerarProtocoloClick(); });
    // These handlers take the place of direct calls to the base class's clicks, which run only
    // inside SeResponsavel.
    SetClique(BtnAdd, [this](QObject *s) {
        SeResponsavel(QStringLiteral("Apenas o Responsável pode Adicionar Impostos."), [&] { BtnAddClick(s); });
    });
    SetClique(BtnEdit, [this](QObject *s) {
        SeResponsavel(QStringLiteral("Apenas o Responsável pode Editar o Imposto."), [&] { BtnEditClick(s); });
    });
    SetClique(BtnDelete, [this](QObject *s) {
        SeResponsavel(QStringLiteral("Apenas o Responsável pode Apagar o Imposto."), [&] { BtnDeleteClick(s); });
    });
}

void TlstImpostosGerados::FormCreate()
{
    TlstBase::FormCreate();
    Ficha = TFormClass::Of<TfchImpostosGerados>(QStringLiteral("TfchImpostosGerados"));
    LerClienteDaLista(this, QStringLiteral("Lista de impostos gerados"));
    MostrarCliente();
    const QDate hoje = QDate::currentDate();
    // Proposes the month before the current one: on 15/01/2025 this gives 01/12/2024. Starting
    // from day 1 keeps the result on the first of the month.
    dtpCompetencia->setDate(QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
    // The list opens on work still to do: status "Aberto", no occurrence and not in a protocol.
    // The indexes are positions in the item lists given in the constructor, and Condicao() tests
    // the same numbers.
    cbStatus->SetItemIndex(1);
    cbOcorrencia->SetItemIndex(2);
    cbProtocolado->SetItemIndex(2);
    cbImposto->SetFonte([] {
        return MontaListaCombo(*DM1->FDConnection,
                               QStringLiteral("SELECT idImposto, nome FROM impostos ORDER BY idImposto"),
                               QStringLiteral("idImposto"), QStringLiteral("nome"), QStringLiteral("Todos"));
    });
    cbImposto->SetItemIndex(0);
}

// The first open label window, or null when there is none; callers must test it.
TrptEtiquetaImpostos *TlstImpostosGerados::Etiquetas() const
{
    for (QWidget *w : MDI->Abertos())
        if (auto *e = qobject_cast<TrptEtiquetaImpostos *>(w))
            return e;
    return nullptr;
}

// Labels already queued in the label window belong to the current client, so a non-empty queue
// blocks the change even when this list itself is free.
bool TlstImpostosGerados::PodeTrocarDeCliente() const
{
    const TrptEtiquetaImpostos *e = Etiquetas();
    return ListaLivre(this, *DM1->zqImpostosGerados) && !(e && e->lbLista->count() > 0);
}

void TlstImpostosGerados::TrocarDeCliente()
{
    // Filtrar is handed over as a callback because Condicao() reads the client and must run once
    // the new one is set. The label and the label window are updated after that.
    TrocarPara(this, QStringLiteral("Lista de impostos gerados"), [this] { Filtrar(); }); // tells the filters too
    MostrarCliente();
    if (TrptEtiquetaImpostos *e = Etiquetas())
        e->ListaTrocada();
}

QList<QWidget *> TlstImpostosGerados::JanelasAbertas() const
{
    QList<QWidget *> abertas = TJanelaDoCliente::JanelasAbertas();
    if (QWidget *e = Etiquetas())
        abertas << e;
    return abertas;
}

QString TlstImpostosGerados::TrabalhoQueSegura() const
{
    return QStringLiteral("algo digitado, uma ficha aberta ou etiquetas dele na lista de impressão");
}

void TlstImpostosGerados::FormShow()
{
    // The condition goes in before the base class shows the list, so the rows shown are already
    // those of this client.
    Filtrar();
    TlstBase::FormShow();
}

void TlstImpostosGerados::FormClose()
{
    // The query lives in DM1 and not in this window, so the condition added by Filtrar() is taken
    // off on closing.
    SQLRemoveWhere(*DM1->zqImpostosGerados, false);
    TlstBase::FormClose();
}

QString TlstImpostosGerados::Condicao() const
{
    // The client and the generation date are always required; the filters only add to them with
    // AND. With no client the id is 0.
    QString c = QStringLiteral("p.idPessoa = %1 AND ig.dtGeracao IS NOT NULL").arg(Cliente());
    // "Aberto" means unpaid whatever the due date, so it includes the overdue taxes that "Vencido"
    // singles out. A tax due today is not yet overdue, as the comparison is strict.
    switch (cbStatus->ItemIndex()) {
    case 1:
        c += QStringLiteral(" AND ig.dtPagamento IS NULL");
        break;
    case 2:
        c += QStringLiteral(" AND ig.dtPagamento IS NULL AND ig.dtVencimento < CURDATE()");
        break;
    case 3:
        c += QStringLiteral(" AND ig.dtPagamento IS NOT NULL");
        break;
    default:
        break;
    }
    if (cbOcorrencia->ItemIndex() == 1)
        c += QStringLiteral(" AND ig.ocorrencia = \"S\"");
    else if (cbOcorrencia->ItemIndex() == 2)
        c += QStringLiteral(" AND ig.ocorrencia = \"N\"");
    const QString emProtocolo =
        QStringLiteral("ig.idImpostoGerado IN (SELECT idImpostoGerado FROM impostosgerados_por_protocolo)");
    // In SQL, NOT binds more loosely than IN, so it negates the whole membership test without
    // parentheses.
    if (cbProtocolado->ItemIndex() == 1)
        c += QStringLiteral(" AND ") + emProtocolo;
    else if (cbProtocolado->ItemIndex() == 2)
        c += QStringLiteral(" AND NOT ") + emProtocolo;
    bool ok = false;
    const int imposto = cbImposto->GetCode().toInt(&ok);
    if (cbImposto->ItemIndex() > 0 && ok)
        c += QStringLiteral(" AND ig.idImposto = %1").arg(imposto);
    if (cbCompetencia->isChecked()) {
        // The field shows only month and year but its date still carries a day, so day 1 is used.
        // For 05/2024 the test date is 2024-05-01, which matches a tax covering 2024-04-01 to
        // 2024-06-30.
        const QDate d = dtpCompetencia->date();
        c += QStringLiteral(" AND '%1' BETWEEN ig.competenciaInicio AND ig.competenciaFim")
                 .arg(QDate(d.year(), d.month(), 1).toString(Qt::ISODate));
    }
    return c;
}

void TlstImpostosGerados::Filtrar()
{
    SQLAddWhere(*DM1->zqImpostosGerados, Condicao());
    AvisarFiltros();
}

void TlstImpostosGerados::MostrarCliente()
{
    lblCliente->setText(FCliente.Id == 0
                            ? QStringLiteral("Cliente: nenhum escolhido na lista de pessoas")
                            : QStringLiteral("Cliente: [%1] %2").arg(FCliente.Id).arg(FCliente.RazaoSocial));
}

QString TlstImpostosGerados::FiltrosAtivos() const
{
    QStringList f;
    for (const auto &[rotulo, combo] : {std::pair{"Imposto", cbImposto}, std::pair{"Status", cbStatus},
                                        std::pair{"Protocolado", cbProtocolado}, std::pair{"Ocorrência", cbOcorrencia}})
        if (combo->ItemIndex() > 0)
            f << QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(rotulo), combo->currentText().trimmed());
    if (cbCompetencia->isChecked())
        f << QStringLiteral("Competência %1").arg(dtpCompetencia->date().toString(QStringLiteral("MM/yyyy")));
    return f.join(QStringLiteral(", "));
}

void TlstImpostosGerados::AvisarFiltros()
{
    const data::Query &q = *DM1->zqImpostosGerados;
    QString texto;
    // The notice is for an empty, open list with a client chosen and no row being edited. The
    // count repeats the fixed part of Condicao() without the filters and must change along with
    // it. A client with 12 taxes, all paid, gets the message naming Status "Aberto" and the other
    // default filters, and the number 12; a count of 0 says there are none at all.
    if (FCliente.Id != 0 && q.Active() && q.IsEmpty() && !q.Editing()) {
        // A read of its own: the connection ends what it opened.
        const int todos = DM1->FDConnection
                              ->Scalar(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = %1 AND "
                                                      "dtGeracao IS NOT NULL")
                                           .arg(FCliente.Id))
                              .toInt();
        const QString filtros = FiltrosAtivos();
        if (todos == 0)
            texto = QStringLiteral("%1 não tem impostos gerados.").arg(FCliente.RazaoSocial);
        else if (!filtros.isEmpty())
            texto = QStringLiteral("Nenhum imposto gerado de %1 com os filtros %2. O cliente tem %3 imposto(s) "
                                   "gerado(s): escolha \"Todos\" nos filtros para vê-los.")
                        .arg(FCliente.RazaoSocial, filtros)
                        .arg(todos);
    }
    lblFiltros->setText(texto);
    lblFiltros->setVisible(!texto.isEmpty());
}

// Acao runs before this returns, which is what allows the callers' lambdas to capture their locals
// by reference; it must not be kept for later.
void TlstImpostosGerados::SeResponsavel(const QString &Recusa, const std::function<void()> &Acao)
{
    if (!VerificaResponsavel(Cliente(), IdOperadorLogado.toInt())) {
        ExibirMensagem(Recusa, windowTitle(), ui::MbIconError);
        return;
    }
    Acao();
}

void TlstImpostosGerados::btnGerarProtocoloClick()
{
    Proteger([this] {
        if (!VerificaResponsavel(Cliente(), IdOperadorLogado.toInt())) {
            ExibirMensagem(QStringLiteral("Apenas o Responsável pode Gerar os Protocolos."), windowTitle(),
                           ui::MbIconError);
            return;
        }
        QDate competencia;
        // The protocol is made from the client alone: neither the grid's filters nor its selected
        // row are passed on. Refusing here or in the month prompt writes nothing and just
        // refreshes the list.
        bool gerar = ExibirMensagem(QStringLiteral("Deseja gerar um protocolo para os impostos NÃO protocolados?"),
                                    windowTitle(), ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes;
        if (gerar) {
            // The sector as it is now, as the generation window reads it;
            // the month proposed is that of the taxes the protocol takes.
            CarregaSetorLogado();
            gerar = PedirCompetenciaProtocolo(competencia, TProtocolos().MesDoProtocolo(Cliente(), true));
        }
        if (!gerar) {
            DM1->zqImpostosGerados->Refresh();
            return;
        }
        data::Connection &c = *DM1->FDConnection;
        // Commit comes only after the whole generation has succeeded. Any exception undoes it and
        // is thrown on to Proteger, skipping the refresh below.
        try {
            TProtocolos p;
            p.Operador = IdOperadorLogado.toInt();
            // TipoSetorLogado is read after CarregaSetorLogado() above, so the protocol gets the
            // sector's current type.
            p.Tipo = TTipoProtocolo(TipoSetorLogado);
            p.Competencia = competencia;
            p.GerarProtocolo(Cliente(), IdOperadorLogado.toInt(), true);
            c.Commit();
        } catch (...) {
            c.Rollback();
            throw;
        }
        DM1->zqImpostosGerados->Refresh();
    });
}
