/*
 * Shows one month of installments with the status of each, counts them per status and prints the
 * list. Filtrar gathers the filter controls into a TFiltroParcelamento, SQLSituacaoParcelamento
 * turns that into one statement whose last column is the status, and the rows are copied by
 * position into the in-memory table behind the grid. That status number then indexes the colours,
 * the counters and, shifted by one, the situation filter, so they all depend on the order of
 * TSituacaoGuia. The constructor builds the controls and the table, and FormCreate fills the lists
 * from the database, so DM1 must be connected before it runs.
 */
#include "ufrmSituacaoParcelamento.h"

#include "USituacaoGrade.h"

#include "ButtonEditEx.h"
#include "Connection.h"
#include "DBGridEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "MemTable.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UString.h"
#include "UrptSituacaoParcelamento.h"
#include "ufrmSituacaoImpostos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

// Entries stand in TSituacaoGuia order, because the status is used directly as the index: 3 is
// sgPago here, in the SQL CASE and in the counters. In Texto a 0 means "leave the grid's colour",
// while in TextoItem it is plain black.
const std::array<TCorSituacaoGuia, QtdSituacoesGuia> CoresSituacaoGuia = {{
    {"Emitido", "pEmitido", "Emitido(s)", 0xFFFFFF, 0, 0x000000},
    {"Em Trânsito", "pEmTransito", "Em Transito", 0xFF4A4A, 0xFF4A4A, 0x000000},
    {"Entregue", "pEntregue", "Entregue(s)", 0xF2F200, 0xF2F200, 0x000000},
    {"Pago", "pPago", "Pago(s)", 0x00D500, 0x00D500, 0x000000},
    {"Arquivado", "pArquivado", "Arquivado(s)", 0x800080, 0x800080, 0xFFFFFF},
}};

// Payment and archive count only once the protocol has reached state 4. A guide already paid in
// state 2 is still sgEmTransito, and one archived but unpaid in state 4 is sgEntregue. States
// other than 1 and 4 all count as travelling.
TSituacaoGuia SituacaoGuia(int Estado, bool Pago, bool Arquivado)
{
    if (Estado == 4)
        return !Pago ? sgEntregue : Arquivado ? sgArquivado : sgPago;
    return Estado == 1 ? sgEmitido : sgEmTransito;
}

// The inner SELECT finds each guide's latest protocol state and the outer one derives the status
// from it. The guide join is a LEFT JOIN, so an installment on no protocol is still listed, while
// one carried by two protocols gives two rows.
QString SQLSituacaoParcelamento(const TFiltroParcelamento &f)
{
    // BETWEEN takes both ends, so the range runs from the first to the last day: 15 February 2024
    // gives 2024-02-01 to 2024-02-29.
    const QDate inicio(f.Competencia.year(), f.Competencia.month(), 1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    // The same rule as SituacaoGuia, so the filter and the grid agree.
    const QString situacao =
        QStringLiteral("CASE WHEN x.estado = 4 THEN (CASE WHEN x.dtPagamento IS NULL THEN 2 "
                       "WHEN IFNULL(x.codAcervo, '') = '' THEN 3 ELSE 4 END) WHEN x.estado = 1 THEN 0 ELSE 1 END");
    // The latest state is the history row with the highest id. IFNULL turns both "no protocol" and
    // "protocol without history" into state 1, which shows as Emitido.
    QString sql =
        QStringLiteral(
            "SELECT x.idPessoa, x.razaoSocial, x.cpfCnpj, x.idParcelamento, x.tipoParcelamento, x.codParcelamento, "
            "x.idParcelamentoParcela, x.Imposto, x.parcela, x.valor, x.vMulta, x.vJuros, x.dtVencimento, "
            "x.dtPagamento, "
            "x.vPago, %1 AS situacao FROM (SELECT p.idPessoa, p.razaoSocial, p.cpfCnpj, pa.idParcelamento, "
            "tp.descricao AS tipoParcelamento, pa.codParcelamento, i.nome AS Imposto, pp.idParcelamentoParcela, "
            "pp.parcela, pp.valor, pp.vMulta, pp.vJuros, pp.dtVencimento, pp.dtPagamento, pp.vPago, pp.codAcervo, "
            "g.idProtocoloParcelamento, IFNULL((SELECT h.tipo FROM protocolos_parcelamentos_historico h "
            "WHERE h.idProtocoloParcelamento = g.idProtocoloParcelamento "
            "ORDER BY h.idProtocoloParcelamentoHistorico DESC LIMIT 1), 1) AS estado "
            "FROM parcelamentos_parcela pp "
            "JOIN parcelamentos_impostos pi ON pi.idParcelamentoImposto = pp.idParcelamentoImposto "
            "JOIN parcelamentos pa ON pa.idParcelamento = pi.idParcelamento "
            "JOIN pessoas p ON p.idPessoa = pa.idPessoa "
            "LEFT JOIN tipo_parcelamento tp ON tp.idTipoParcelamento = pa.idTipoParcelamento "
            "LEFT JOIN impostos i ON i.idImposto = pi.idImposto "
            "LEFT JOIN protocolos_parcelamentos_guia g ON g.idParcelamentoParcela = pp.idParcelamentoParcela "
            "WHERE pp.dtVencimento BETWEEN '%2' AND '%3'")
            .arg(situacao, inicio.toString(QStringLiteral("yyyy-MM-dd")), fim.toString(QStringLiteral("yyyy-MM-dd")));
    // The status letter comes from a fixed list; anything else matches no client.
    if (!f.Status.isEmpty())
        sql += QStringLiteral(" AND p.status = '%1'").arg(f.Status.at(0).isLetter() ? f.Status.left(1) : QString());
    if (f.IdPessoa > 0)
        sql += QStringLiteral(" AND p.idPessoa = %1").arg(f.IdPessoa);
    // A subquery instead of a join, so that a client linked to the same employee through several
    // sectors is not listed several times.
    if (f.Responsavel > 0)
        sql += QStringLiteral(" AND p.idPessoa IN (SELECT sp.idPessoa FROM setores_por_pessoa sp WHERE "
                              "sp.idFuncionario = %1)")
                   .arg(f.Responsavel);
    if (f.TipoParcelamento > 0)
        sql += QStringLiteral(" AND pa.idTipoParcelamento = %1").arg(f.TipoParcelamento);
    // Closes the inner SELECT. Conditions on p or pa must be appended before this point, since
    // those aliases do not exist outside it; conditions on x come after.
    sql += QStringLiteral(") x");
    // The CASE is repeated because standard SQL does not let WHERE use the alias "situacao" of the
    // same SELECT.
    if (f.Situacao >= 0)
        sql += QStringLiteral(" WHERE %1 = %2").arg(situacao).arg(f.Situacao);
    // The ids after the name keep clients with equal names apart and make the order of equal due
    // dates repeatable.
    return sql + QStringLiteral(" ORDER BY x.razaoSocial, x.idPessoa, x.dtVencimento, x.idParcelamentoParcela, "
                                "x.idProtocoloParcelamento");
}

namespace
{

// The grid's columns: name, title, type, size, shown.
struct DefCampo {
    const char *Nome;
    const char *Titulo;
    data::FieldType Tipo;
    int Tamanho;
    // A hidden field is still in the table, so its value can be read in code: the status is one of
    // these.
    bool Visivel;
};
// The order must match the SELECT list of SQLSituacaoParcelamento, because Filtrar copies by
// position and not by name: "multa" receives x.vMulta and "pago" receives x.vPago.
const DefCampo Campos[] = {
    {"idPessoa", "ID", data::FieldType::Integer, 0, true},
    {"razaoSocial", "Razão Social", data::FieldType::String, 45, true},
    {"cpfCnpj", "CPF/CNPJ", data::FieldType::String, 14, true},
    {"IdParcelamento", "ID. Parc.", data::FieldType::Integer, 0, true},
    {"tipoParcelamento", "Tipo Parcelamento", data::FieldType::String, 100, true},
    {"CodParcelamento", "Cod. Parc", data::FieldType::String, 15, true},
    {"idParcelamentoParcela", "", data::FieldType::Integer, 0, false},
    {"Imposto", "Imposto", data::FieldType::String, 40, true},
    {"parcela", "Parcela", data::FieldType::Integer, 0, true},
    {"valor", "Valor", data::FieldType::Currency, 0, true},
    {"multa", "Multa", data::FieldType::Currency, 0, true},
    {"juros", "Juros", data::FieldType::Currency, 0, true},
    {"dtVencimento", "Dt. Vencimento", data::FieldType::Date, 0, true},
    {"dtPagamento", "Dt. Pagamento", data::FieldType::Date, 0, true},
    {"pago", "Pago", data::FieldType::Currency, 0, true},
    {"situacao", "", data::FieldType::Integer, 0, false},
};
// Index of the status in Campos and in the query's row, and also the number of columns before it
// that Filtrar copies as they are. It must move along when a column is added or removed.
constexpr int CampoSituacao = 15;

} // namespace

TfrmSituacaoParcelamento::TfrmSituacaoParcelamento(QWidget *parent) : TFormSituacao(parent)
{
    setWindowTitle(QStringLiteral("Controle de Parcelamento"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    corpo->addLayout(filtros);
    const TPainelMes painel =
        NovoPainelMes(this, filtros, QStringLiteral("cbTipoParcelamento"), QStringLiteral("Tipo Parcelamento"));
    edtPessoa = painel.edtPessoa;
    dtpCompetencia = painel.dtpCompetencia;
    cbStatus = painel.cbStatus;
    cbResponsavel = painel.cbResponsavel;
    cbTipoParcelamento = painel.cbEscolha;
    cbSituacao = painel.cbSituacao;

    tdmtParcelamentos = new data::MemTable(this);
    tdmtParcelamentos->setObjectName(QStringLiteral("tdmtParcelamentos"));
    // Needs tdmtParcelamentos to exist already, and gives the table its fields before the data
    // source and the grid are attached to it.
    CriarCampos();
    dsParcelamentos = new data::DataSource(this);
    dsParcelamentos->SetDataSet(tdmtParcelamentos);
    DBGridEx1 = new TDBGridEx(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    DBGridEx1->SetDataSource(dsParcelamentos);
    // Row and column are ignored: the colour depends on the status of the record the table stands
    // on at the moment of the call, so a whole row shares it.
    DBGridEx1->DatasetModel()->SetCellData([this](data::DataSet &, int, int, int papel) { return DadosCelula(papel); });
    corpo->addWidget(DBGridEx1, 1);

    // Built in status order, since Filtrar and Contador later index Contadores by status.
    QList<TItemLegenda> legendas;
    for (const TCorSituacaoGuia &c : CoresSituacaoGuia)
        legendas.append(
            {QString::fromUtf8(c.Contador), QString::fromLatin1(c.Painel), QColor(c.Fundo), QColor(c.TextoItem)});
    corpo->addLayout(NovaLegendaContadores(this, legendas, Contadores));

    corpo->addWidget(NovaBarraFiltro([this] { Filtrar(); }, [this] { Limpar(); }, [this] { BtnPrintClick(); }));
    connect(edtPessoa, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarPessoa(); }); });
}

TfrmSituacaoParcelamento::~TfrmSituacaoParcelamento() = default;

// Adds the fields in the order of Campos, which is what makes FieldAt(n) mean Campos[n]; the data
// set is created after the last one is defined.
void TfrmSituacaoParcelamento::CriarCampos()
{
    for (const DefCampo &c : Campos) {
        data::FieldDef d(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
        d.DisplayLabel = QString::fromUtf8(c.Titulo);
        d.Visible = c.Visivel;
        d.IsCurrency = c.Tipo == data::FieldType::Currency;
        if (c.Tipo == data::FieldType::Date)
            d.DisplayFormat = QStringLiteral("dd/MM/yyyy");
        tdmtParcelamentos->AddField(d);
    }
    tdmtParcelamentos->CreateDataSet();
}

void TfrmSituacaoParcelamento::FormCreate()
{
    TFormSituacao::FormCreate();
    data::Connection &con = *DM1->FDConnection;
    cbStatus->addItems(ItensStatusCliente());
    cbStatus->setCurrentIndex(2);
    cbResponsavel->addItems(MontaListaCombo(
        con,
        QStringLiteral("SELECT DISTINCT o.idOperador, o.nomeExibicao FROM setores_por_pessoa sp JOIN "
                       "acesso_operadores o ON o.idOperador = sp.idFuncionario WHERE o.tipo = 'U' AND o.status = 0 "
                       "ORDER BY o.nomeExibicao"),
        QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"), QStringLiteral("Todos"), true));
    // Comes after the list is filled, because the operator is selected among its items.
    SelecionarOperadorLogado(cbResponsavel);
    cbTipoParcelamento->addItems(MontaListaCombo(
        con, QStringLiteral("SELECT idTipoParcelamento, descricao FROM tipo_parcelamento ORDER BY descricao"),
        QStringLiteral("idTipoParcelamento"), QStringLiteral("descricao"), QStringLiteral("Todos")));
    cbSituacao->addItem(QStringLiteral("Todos"));
    for (const TCorSituacaoGuia &c : CoresSituacaoGuia) {
        cbSituacao->addItem(QString::fromUtf8(c.Filtro));
        PintarItemFiltro(cbSituacao, cbSituacao->count() - 1, QColor(c.Fundo), QColor(c.TextoItem));
    }
    // Display text alone: the query looks at sIdPessoa, where empty means all clients.
    edtPessoa->setText(QStringLiteral("TODOS"));
    dtpCompetencia->setDate(QDate::currentDate());
}

// Resets the status and the client. The other filters and the rows on screen stay as they are
// until Filtrar runs. The text and sIdPessoa must change together, or the box would name one
// client while the query used another.
void TfrmSituacaoParcelamento::Limpar()
{
    cbStatus->setCurrentIndex(0);
    edtPessoa->setText(QStringLiteral("TODOS"));
    sIdPessoa.clear();
}

// The previous client is dropped before the search starts, and the status filter goes back to its
// first item with it.
void TfrmSituacaoParcelamento::BuscarPessoa()
{
    Limpar();
    EscolherClienteFiltro(ListaAuxiliar, QStringLiteral("p.tipo IN ('J', 'C')"), sIdPessoa, edtPessoa);
}

// Read back from the label, so it is the figure of the last run; a text that is no number gives 0.
int TfrmSituacaoParcelamento::Contador(TSituacaoGuia s) const
{
    return Contadores[size_t(s)]->text().toInt();
}

// Answers for the text colour alone; an empty QVariant leaves the rest to the grid. Status 1 gives
// 0xFF4A4A, while status 0 has Texto 0 and keeps the grid's own colour.
QVariant TfrmSituacaoParcelamento::DadosCelula(int Papel) const
{
    if (Papel != Qt::ForegroundRole || tdmtParcelamentos->IsEmpty())
        return {};
    const int s = tdmtParcelamentos->FieldAt(CampoSituacao)->AsInteger();
    // The range is tested first, because s indexes the array in the last condition.
    if (s < 0 || s >= QtdSituacoesGuia || CoresSituacaoGuia[size_t(s)].Texto == 0)
        return {};
    return QColor(CoresSituacaoGuia[size_t(s)].Texto);
}

void TfrmSituacaoParcelamento::Filtrar()
{
    ExecutarFiltro(*tdmtParcelamentos, "TfrmSituacaoParcelamento.Filtrar", [this] {
        TFiltroParcelamento f;
        f.Competencia = dtpCompetencia->date();
        if (cbStatus->currentIndex() > 0)
            f.Status = ExtrairCodigo(cbStatus->currentText());
        // An empty or unreadable id converts to 0, which means all clients.
        f.IdPessoa = sIdPessoa.toLongLong();
        if (cbResponsavel->currentIndex() > 0)
            f.Responsavel = ExtrairCodigo(cbResponsavel->currentText()).toInt();
        if (cbTipoParcelamento->currentIndex() > 0)
            f.TipoParcelamento = ExtrairCodigo(cbTipoParcelamento->currentText()).toInt();
        f.Situacao = cbSituacao->currentIndex() - 1;
        // Queried before the table is emptied, so an exception here leaves this body without
        // having touched the old rows.
        const data::Rows r = DM1->FDConnection->Query(SQLSituacaoParcelamento(f));

        std::array<int, QtdSituacoesGuia> contagem{};
        data::MemTable &t = *tdmtParcelamentos;
        t.EmptyDataSet();
        for (const QVariantList &l : r.Data) {
            t.Append();
            // Nulls are skipped, so a missing payment date stays an unset field instead of
            // receiving a converted value.
            for (int c = 0; c < CampoSituacao; ++c)
                if (!l[c].isNull())
                    t.FieldAt(c)->SetValue(l[c]);
            const int s = l[CampoSituacao].toInt();
            t.FieldAt(CampoSituacao)->SetAsInteger(s);
            t.Post();
            // Counts rows, so an installment on two protocols adds two, just as the grid lists it
            // twice.
            if (s >= 0 && s < QtdSituacoesGuia)
                ++contagem[size_t(s)];
        }
        // Appending leaves the table on the last record; this brings the grid back to the top.
        t.First();
        for (int s = 0; s < QtdSituacoesGuia; ++s)
            Contadores[size_t(s)]->setText(QString::number(contagem[size_t(s)]));
    });
}

// The report works on the form's own table and counter texts instead of querying again, so its
// rows and totals are those on screen. Everything must be handed over before the report's
// BtnPrintClick, and the report lives only until this method returns.
void TfrmSituacaoParcelamento::BtnPrintClick()
{
    TrptSituacaoParcelamento rpt(this);
    rpt.tdmtParcelamentos = tdmtParcelamentos;
    rpt.Competencia = dtpCompetencia->date();
    for (int s = 0; s < QtdSituacoesGuia; ++s)
        rpt.Contadores[size_t(s)]->Caption = Contadores[size_t(s)]->text();
    rpt.BtnPrintClick();
}
