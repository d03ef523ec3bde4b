/*
 * Shows the situation of each client's taxes for one month, in a grid whose columns are the taxes
 * themselves. Filtrar turns the filters into a TFiltroSituacao, reads the taxes and the clients'
 * cells, and has PreencherSituacao rebuild the table with a shown and a hidden field for each
 * column. DadosCelula then colours the grid from the hidden fields, and BtnPrintClick hands the
 * same table to the report. FComp and FUmImposto describe the last filter run, not what the
 * widgets say now, so colours and column positions keep matching the table while the user changes
 * filters.
 */
#include "ufrmSituacaoImpostos.h"

#include "ButtonEditEx.h"
#include "Connection.h"
#include "DBGridEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "MemTable.h"
#include "RadioGroupEX.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UPainelSituacao.h"
#include "USituacaoGrade.h"
#include "UString.h"
#include "UrptSituacaoImpostos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <vector>

namespace
{

// Group and key of the one filter that is remembered: FormCreate reads it and Filtrar writes it,
// so both must use the same pair.
const QString Grupo = QStringLiteral("frmSituacaoImpostos");
const QString ChaveSemContrato = QStringLiteral("cbSemContrato");

} // namespace

TfrmSituacaoImpostos::TfrmSituacaoImpostos(QWidget *parent) : TFormSituacao(parent)
{
    setWindowTitle(QStringLiteral("Situação do impostos"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    cbTipo = NovoComboFiltro(this, QStringLiteral("cbTipo"));
    cbStatus = NovoComboFiltro(this, QStringLiteral("cbStatus"));
    edtPessoa = NovaBuscaFiltro(this, QStringLiteral("edtPessoa"), QStringLiteral("..."));
    edtCidade = NovaBuscaFiltro(this, QStringLiteral("edtCidade"), QStringLiteral("..."));
    edtAtividade = NovaBuscaFiltro(this, QStringLiteral("edtAtividade"), QStringLiteral("..."));
    dtpCompetencia = NovaCompetenciaFiltro(this);
    cbResponsavel = NovoComboFiltro(this, QStringLiteral("cbResponsavel"));
    cbSetor = new QCheckBox(QStringLiteral("Impostos do setor "), this);
    cbSetor->setObjectName(QStringLiteral("cbSetor"));
    cbImposto = NovoComboFiltro(this, QStringLiteral("cbImposto"));
    cbSituacao = NovoComboFiltro(this, QStringLiteral("cbSituacao"));
    rgExibir = new TRadioGroupEx(this);
    rgExibir->setObjectName(QStringLiteral("rgExibir"));
    rgExibir->setTitle(QStringLiteral("Exibir"));
    for (const char *item : {"Imposto", "Dt. Geração", "Dt. Entrega", "Dt. Pagamento"})
        rgExibir->AddItem(QString::fromUtf8(item));
    rgExibir->SetItemIndex(0);
    cbSemContrato = new QCheckBox(QStringLiteral("Sem Contrato"), this);
    cbSemContrato->setObjectName(QStringLiteral("cbSemContrato"));
    RotuloFiltro(filtros, QStringLiteral("Tipo"), cbTipo, 0, 0);
    RotuloFiltro(filtros, QStringLiteral("Status"), cbStatus, 0, 2);
    RotuloFiltro(filtros, QStringLiteral("Mês Compet"), dtpCompetencia, 0, 4);
    RotuloFiltro(filtros, QStringLiteral("Pessoa"), edtPessoa, 1, 0);
    RotuloFiltro(filtros, QStringLiteral("Cidade"), edtCidade, 1, 2);
    RotuloFiltro(filtros, QStringLiteral("CNAE"), edtAtividade, 1, 4);
    RotuloFiltro(filtros, QStringLiteral("Responsável"), cbResponsavel, 2, 0);
    filtros->addWidget(cbSetor, 2, 2, 1, 2);
    filtros->addWidget(cbImposto, 2, 4, 1, 2);
    RotuloFiltro(filtros, QStringLiteral("Situação"), cbSituacao, 3, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Clientes"), this), 3, 2);
    filtros->addWidget(cbSemContrato, 3, 3);
    filtros->addWidget(rgExibir, 0, 6, 4, 1);
    corpo->addWidget(FaixaRolante(this, filtros));

    DBGridEx1 = NovaGradeSituacao(
        cdsSituacao, dsSituacao, [this](int coluna, int papel) { return DadosCelula(coluna, papel); },
        [this](int coluna) { DBGridEx1TitleClick(coluna); });
    corpo->addWidget(DBGridEx1, 1);

    QList<TItemLegenda> legendas;
    for (int s = 0; s < QtdSituacoes; ++s) {
        const TCorSituacao &c = CoresSituacao[size_t(s)];
        const bool claro = s == siSemImposto || s == siArquivado;
        legendas.append({QString::fromUtf8(c.Legenda), QString::fromLatin1(c.Painel), QColor(c.Celula),
                         QColor(claro ? Qt::white : Qt::black)});
    }
    lblAviso = NovoAviso(this, QStringLiteral("lblAviso"));
    corpo->addWidget(lblAviso);
    corpo->addLayout(NovaLegendaContadores(this, legendas, Contadores));

    corpo->addWidget(NovaBarraFiltro([this] { Filtrar(); }, [this] { Limpar(); }, [this] { BtnPrintClick(); }));
    // Stays off until Filtrar has filled the table for a single tax, the only layout the report is
    // given.
    BtnPrint->setEnabled(false);
    connect(edtPessoa, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarPessoa(); }); });
    connect(edtCidade, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarCidade(); }); });
    connect(edtAtividade, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarAtividade(); }); });
}

TfrmSituacaoImpostos::~TfrmSituacaoImpostos() = default;

// The combos are filled and the first selection made before the signals are connected at the end,
// so that filling them does not query the taxes over and over; cbSetorClick is called once by hand
// instead.
void TfrmSituacaoImpostos::FormCreate()
{
    TFormSituacao::FormCreate();
    cbStatus->addItems(ItensStatusCliente());
    cbStatus->setCurrentIndex(2);
    cbTipo->addItems(ItensTipoCliente());
    cbSituacao->addItem(QStringLiteral("Todos"));
    for (const TCorSituacao &c : CoresSituacao)
        cbSituacao->addItem(QString::fromUtf8(c.Filtro));
    cbSituacao->setEnabled(false);

    data::Connection &con = *DM1->FDConnection;
    // Each item carries a sector's id and name as its data; an id of "-1" means no sector, and
    // cbSetorClick depends on that mark.
    cbResponsavel->addItem(QStringLiteral(" - Todos"), QStringList{QStringLiteral("-1"), QStringLiteral("Todos")});
    // Grouping gives one line per operator, even for one linked to several sectors. The conditions
    // on o also drop the links whose operator is not found, although the join is a left one.
    const data::Rows r = con.Query(
        QStringLiteral("SELECT sp.idFuncionario, MIN(o.nomeExibicao) AS nome, MIN(sp.idSetor), MIN(s.nome) FROM "
                       "setores_por_pessoa sp LEFT JOIN acesso_operadores o ON o.idOperador = sp.idFuncionario "
                       "LEFT JOIN setores s ON s.idSetor = sp.idSetor WHERE o.tipo = 'U' AND o.status = 0 "
                       "GROUP BY sp.idFuncionario ORDER BY nome"));
    // The number in brackets is not just for show: Filtrar gets the operator's id back from this
    // text through ExtrairCodigo.
    for (const QVariantList &l : r.Data)
        cbResponsavel->addItem(QStringLiteral("%1 [%2]").arg(l[1].toString(), l[0].toString()),
                               QStringList{l[2].toString(), l[3].toString()});
    cbSemContrato->setChecked(GetConfig(Grupo, ChaveSemContrato, false, con).toBool());
    // Ticked first, then cbSetorClick unticks it if the selected responsible has no sector.
    cbSetor->setChecked(true);
    SelecionarOperadorLogado(cbResponsavel);
    cbSetorClick();
    dtpCompetencia->setDate(QDate::currentDate());
    connect(cbResponsavel, &QComboBox::currentIndexChanged, this, [this] { Proteger([this] { cbSetorClick(); }); });
    connect(cbSetor, &QCheckBox::clicked, this, [this] { Proteger([this] { cbSetorClick(); }); });
    connect(cbImposto, &QComboBox::currentIndexChanged, this, [this] { cbImpostoChange(); });
}

// Rebuilds the tax list for the selected responsible, limited to the sector when the box is
// ticked. It runs on a change of either widget, and it ends by putting the situation filter in
// step with the new list.
void TfrmSituacaoImpostos::cbSetorClick()
{
    const QStringList setor = cbResponsavel->currentData().toStringList();
    const QString id = setor.value(0, QStringLiteral("-1"));
    // Unticking by code does not call this method again, because the connection is to clicked,
    // which only the user's action emits.
    if (id == QLatin1String("-1"))
        cbSetor->setChecked(false);
    QString sql = QStringLiteral("SELECT idImposto, nome FROM impostos");
    if (cbSetor->isChecked())
        sql += QStringLiteral(" WHERE idSetor = %1").arg(id.toLongLong());
    const QStringList itens =
        MontaListaCombo(*DM1->FDConnection, sql + QStringLiteral(" ORDER BY nome"), QStringLiteral("idImposto"),
                        QStringLiteral("nome"), QStringLiteral("Todos"));
    {
        // Clearing and refilling would each fire currentIndexChanged; with the signals blocked,
        // cbImpostoChange runs once below, when the list is complete.
        const QSignalBlocker b(cbImposto);
        cbImposto->clear();
        cbImposto->addItems(itens);
        cbImposto->setCurrentIndex(0);
    }
    cbImpostoChange();
    cbSetor->setText(QStringLiteral("Impostos do setor ") + setor.value(1, QStringLiteral("Todos")));
}

void TfrmSituacaoImpostos::cbImpostoChange()
{
    const bool um = cbImposto->currentIndex() > 0;
    cbSituacao->setEnabled(um);
    if (!um)
        cbSituacao->setCurrentIndex(0);
}

// The ids and codes are kept apart from the texts on screen, so each text must be cleared together
// with its own: Filtrar looks only at sIdPessoa, sCnae and sCodCidade. The month, responsible, tax
// and situation are left as they are.
void TfrmSituacaoImpostos::Limpar()
{
    cbStatus->setCurrentIndex(0);
    cbTipo->setCurrentIndex(0);
    edtPessoa->clear();
    edtAtividade->clear();
    edtCidade->clear();
    sIdPessoa.clear();
    sCnae.clear();
    sCodCidade.clear();
}

void TfrmSituacaoImpostos::BuscarPessoa()
{
    // The other filters are cleared before the search opens, so a client is looked up regardless
    // of them.
    Limpar();
    EscolherClienteFiltro(ListaAuxiliar, QString(), sIdPessoa, edtPessoa);
}

void TfrmSituacaoImpostos::BuscarAtividade()
{
    Limpar();
    // Nothing is returned when no line was chosen; the filters cleared above then stay empty. The
    // keys read below are the column titles of the search, so they must match those in
    // SQLBuscaCnaes.
    const std::optional<QVariantMap> l = ListaAuxiliar(QStringLiteral("Lista auxiliar de Cnaes"), SQLBuscaCnaes());
    if (!l)
        return;
    sCnae = l->value(QStringLiteral("Cód. Cnae")).toString();
    edtAtividade->setText(l->value(QStringLiteral("Descrição")).toString());
}

// Unlike the other two searches this one clears nothing first, so a city adds to the client or
// activity already chosen.
void TfrmSituacaoImpostos::BuscarCidade()
{
    EscolherCidadeFiltro(ListaAuxiliar, sCodCidade, edtCidade);
}

// Counts pairs of fields, not fields: ID and name come first, and Responsável joins them when one
// tax is shown. Pair 3 starts at field 2 * 3 = 6, which is the report's default ColunaImposto.
int TfrmSituacaoImpostos::PrimeiraColunaImposto() const
{
    return FUmImposto ? 3 : 2;
}

int TfrmSituacaoImpostos::Contador(TSituacao s) const
{
    return Contadores[size_t(s)]->text().toInt();
}

// Answers the grid for one cell and one role. Alignment is the same everywhere; for the rest,
// CampoSituacaoDaCelula yields the field to decode, or null when this cell or role gets no colour,
// and the empty value then leaves the grid's default.
QVariant TfrmSituacaoImpostos::DadosCelula(int Coluna, int Papel) const
{
    if (Papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const data::Field *s = CampoSituacaoDaCelula(DBGridEx1, *cdsSituacao, Coluna, Papel, PrimeiraColunaImposto());
    if (!s)
        return {};
    try {
        TImposto imposto;
        // Decoded with the month of the last filter, the same one PreencherSituacao used, so a
        // cell's colour agrees with its text and its counter.
        GetSituacao(s->AsString(), imposto, FComp);
        const TCorSituacao &c = CoresSituacao[size_t(imposto.Situacao)];
        return QColor(Papel == Qt::BackgroundRole ? c.Celula : c.TextoGrade);
    } catch (const std::exception &e) {
        throw std::runtime_error("TfrmSituacaoImpostos.DBGridEx1DrawColumnCell:\r" + std::string(e.what()));
    }
}

// The shown field under its name and the hidden one that keeps what colouring needs.
void ParDeCamposSituacao(data::MemTable &t, const QString &nome, data::FieldType tipo, int mostrado, int oculto)
{
    // The order matters: the hidden field must directly follow the shown one, because the filling
    // code and the report both find it at position + 1.
    t.AddField(data::FieldDef(nome, tipo, mostrado));
    data::FieldDef d(QStringLiteral("SITUACAO") + nome, tipo, oculto);
    d.Visible = false;
    t.AddField(d);
}

// Clicking a title sorts by that column, and clicking it again adds the ":D" mark. A third click
// finds "name:D" instead of the bare name and so returns to the plain order.
void OrdenarPelaColuna(TDBGridEx *Grade, data::MemTable *Tabela, int Coluna)
{
    data::Field *f = Grade->DatasetModel()->FieldOfColumn(Coluna);
    if (!f)
        return;
    const QString atual = Tabela->IndexFieldNames();
    const QString campo = f->FieldName();
    Tabela->SetIndexFieldNames(atual.compare(campo, Qt::CaseInsensitive) == 0 ? campo + QStringLiteral(":D") : campo);
    Tabela->First();
}

// Rebuilds the table from scratch and returns how many cells fall in each situation. Each row of r
// holds the client's id and name, the responsible when UmImposto is set, then a tax id and its
// cell. Ids and Impostos must run in parallel, and the rows of one client must be adjacent, or
// that client would appear twice.
std::array<int, QtdSituacoes> PreencherSituacao(data::MemTable &t, const data::Rows &r, const QList<int> &Ids,
                                                const QStringList &Impostos, bool UmImposto, int Exibir,
                                                const QDate &Comp)
{
    t.Close();
    t.ClearFields();
    // The old order may name a tax column that the new layout no longer has.
    t.SetIndexFieldNames(QString());
    ParDeCamposSituacao(t, QStringLiteral("ID"), data::FieldType::Integer, 0, 0);
    ParDeCamposSituacao(t, QStringLiteral("Razão Social"), data::FieldType::String, 45, 45);
    if (UmImposto)
        ParDeCamposSituacao(t, QStringLiteral("Responsável"), data::FieldType::String, 30, 30);
    // From a tax's id to its place among the columns, since the rows name taxes by id and may come
    // in another order.
    QHash<int, int> coluna;
    for (qsizetype n = 0; n < Impostos.size(); ++n) {
        QString nome = NomeCampoImposto(Impostos[n]);
        // Names are titles only: two taxes of one name, or a name of no
        // letters at all, still get a column each.
        if (nome.isEmpty() || t.FindField(nome))
            nome += QStringLiteral("_%1").arg(n + 1);
        // The hidden cell is kept whole: the installment mark follows its seventh field.
        ParDeCamposSituacao(t, nome, data::FieldType::String, 20, 50);
        coluna.insert(Ids.value(n), int(n));
    }
    t.CreateDataSet();
    std::array<int, QtdSituacoes> contagem{};
    // Serves two purposes: the index of the tax id in a row of r, and the pair at which the tax
    // columns start in the table. Both are 3 with the responsible and 2 without.
    const int primeira = UmImposto ? 3 : 2;
    // Most cells of a month are empty: decoded once, shown the same each time.
    const QString vazia = QString::fromLatin1(CelulaVazia);
    TImposto semImposto;
    GetSituacao(vazia, semImposto, Comp);
    const QString textoVazia = TextoCelula(semImposto, Exibir).left(20);
    // Points into r instead of copying the cells; an entry left null means the client has no row
    // for that tax.
    std::vector<const QVariant *> celulas;
    // No increment here: the inner loop moves k past all the rows of the client, and it always
    // advances because the first row matches its own id.
    for (qsizetype k = 0; k < r.Data.size();) {
        const QVariantList &l = r.Data[k];
        const int id = l[0].toInt();
        celulas.assign(size_t(Impostos.size()), nullptr);
        // The client's rows follow each other: one per generated tax.
        for (; k < r.Data.size() && r.Data[k][0].toInt() == id; ++k) {
            const QVariantList &c = r.Data[k];
            const auto n = coluna.constFind(c[primeira].toInt());
            // A null tax id marks a client with nothing generated, and a tax without a column is
            // skipped; the client still gets a line. If a tax comes twice, the later row wins.
            if (!c[primeira].isNull() && n != coluna.cend())
                celulas[size_t(*n)] = &c[primeira + 1];
        }
        t.Append();
        t.FieldAt(0)->SetAsInteger(id);
        t.FieldAt(2)->SetAsString(l[1].toString().left(45));
        if (UmImposto)
            t.FieldAt(4)->SetAsString(l[2].toString().left(30));
        for (size_t n = 0; n < celulas.size(); ++n) {
            // For the first tax this is field 6 when one tax is shown and field 4 otherwise, with
            // the hidden text in the next one.
            const int campo = 2 * (primeira + int(n));
            if (!celulas[n]) {
                t.FieldAt(campo)->SetAsString(textoVazia);
                t.FieldAt(campo + 1)->SetAsString(vazia);
                ++contagem[size_t(semImposto.Situacao)];
                continue;
            }
            const QString celula = celulas[n]->toString();
            TImposto i;
            GetSituacao(celula, i, Comp);
            t.FieldAt(campo)->SetAsString(TextoCelula(i, Exibir).left(20));
            t.FieldAt(campo + 1)->SetAsString(celula.left(50));
            // Cells are counted, not clients: a client shown with ten taxes adds ten to the
            // counters.
            ++contagem[size_t(i.Situacao)];
        }
        t.Post();
    }
    return contagem;
}

// Runs the whole search inside ExecutarFiltro. The taxes are read first because they decide the
// columns, then the clients' cells, and the table is rebuilt only after both reads have succeeded.
void TfrmSituacaoImpostos::Filtrar()
{
    ExecutarFiltro(*cdsSituacao, "TfrmSituacaoImpostos.Filtrar", [this] {
        data::Connection &con = *DM1->FDConnection;
        SetConfig(Grupo, ChaveSemContrato, cbSemContrato->isChecked(), ConexaoAuxiliar(), true);
        TFiltroSituacao f;
        const QString setor = cbResponsavel->currentData().toStringList().value(0, QStringLiteral("-1"));
        const QString imposto = cbImposto->currentIndex() > 0 ? ExtrairCodigo(cbImposto->currentText()) : QString();
        QStringList onde;
        // The sector and the chosen tax are combined with AND; toLongLong turns each into a number
        // before it enters the SQL text.
        if (cbSetor->isChecked())
            onde << QStringLiteral("idSetor = %1").arg(setor.toLongLong());
        if (!imposto.isEmpty())
            onde << QStringLiteral("idImposto = %1").arg(imposto.toLongLong());
        const data::Rows impostos = con.Query(
            QStringLiteral(
                "SELECT idImposto, nome, IFNULL(idSetor, 0), IFNULL(intervaloCompetencia, 0) FROM impostos%1 "
                "ORDER BY nome")
                .arg(onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "))));
        // The picker is moved to day 1 before FComp is taken from it, so the month is always
        // stored the same way: the 17th of a month becomes its 1st.
        dtpCompetencia->setDate(QDate(dtpCompetencia->date().year(), dtpCompetencia->date().month(), 1));
        FComp = dtpCompetencia->date();
        f.Competencia = FComp;
        for (const QVariantList &l : impostos.Data) {
            f.Impostos << l[0].toInt();
            f.Intervalos << l[3].toInt();
        }
        // Left at their defaults when all taxes are shown. The sector falls back to 0 when the
        // query finds no such tax.
        if (!imposto.isEmpty()) {
            f.ImpostoEscolhido = int(imposto.toLongLong());
            f.SetorImposto = impostos.Data.isEmpty() ? 0 : impostos.Data[0][2].toInt();
            f.Situacao = cbSituacao->currentIndex() - 1;
        }
        f.SemContrato = cbSemContrato->isChecked();
        f.Status = cbStatus->currentIndex() > 0 ? ExtrairCodigo(cbStatus->currentText()) : QString();
        f.Tipo = cbTipo->currentIndex() > 0 ? ExtrairCodigo(cbTipo->currentText()) : QString();
        f.IdPessoa = sIdPessoa;
        f.CodCidade = sCodCidade;
        f.Cnae = sCnae;
        f.Responsavel =
            cbResponsavel->currentIndex() > 0 ? int(ExtrairCodigo(cbResponsavel->currentText()).toLongLong()) : 0;
        const data::Rows r = LerSituacao(f, con);
        const int semContrato = ClientesSemContrato(f, con);
        // Set before the table is rebuilt, since the number of leading columns and the cell
        // colours both follow it.
        FUmImposto = f.ImpostoEscolhido > 0;
        BtnPrint->setEnabled(FUmImposto);
        QStringList aviso;
        if (semContrato > 0)
            aviso << QStringLiteral("%1 cliente(s) sem contrato até %2 não entram na lista: marque \"Sem Contrato\" "
                                    "para vê-los.")
                         .arg(semContrato)
                         .arg(FComp.toString(QStringLiteral("MM/yyyy")));
        if (!FUmImposto && !r.Data.isEmpty())
            aviso << QStringLiteral("\"Imprimir\" imprime a situação de um imposto: escolha o imposto para imprimir.");
        lblAviso->setText(aviso.join(QLatin1Char(' ')));
        lblAviso->setVisible(!aviso.isEmpty());

        // Taken from the same rows as f.Impostos, so name n and id n belong to the same tax, as
        // PreencherSituacao requires.
        QStringList nomes;
        for (const QVariantList &l : impostos.Data)
            nomes << l[1].toString();
        const std::array<int, QtdSituacoes> contagem =
            PreencherSituacao(*cdsSituacao, r, f.Impostos, nomes, FUmImposto, rgExibir->ItemIndex(), FComp);
        for (int s = 0; s < QtdSituacoes; ++s)
            Contadores[size_t(s)]->setText(QString::number(contagem[size_t(s)]));
        cdsSituacao->First();
    });
}

void TfrmSituacaoImpostos::DBGridEx1TitleClick(int Coluna)
{
    OrdenarPelaColuna(DBGridEx1, cdsSituacao, Coluna);
}

void TfrmSituacaoImpostos::BtnPrintClick()
{
    // The report lives only until this method returns. Its default column positions, 4 for the
    // responsible and 6 for the tax, fit the layout built for a single tax.
    TrptSituacaoImpostos rpt(this);
    rpt.cdsImpostos = cdsSituacao;
    rpt.Comp = dtpCompetencia->date();
    // The counters are copied as shown on screen, not counted again, so paper and grid give the
    // same figures.
    for (int s = 0; s < QtdSituacoes; ++s)
        rpt.Contadores[size_t(s)]->Caption = Contadores[size_t(s)]->text();
    rpt.BtnPrintClick();
}
