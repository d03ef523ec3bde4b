/*
 * Shows, for one competence month, the situation of each client's periodic obligations in a
 * coloured grid with a counter per situation. Filtrar reads the obligation templates, builds the
 * statement with one column for each, and lets PreencherSituacao rebuild cdsSituacao and answer
 * the counts. DadosCelula then decodes the cell texts while the grid paints, using the month, day
 * and column layout kept from that run in FComp, FHoje and FUmModelo. The printout reuses the same
 * table and the texts of the counters on screen.
 */
#include "ufrmSituacaoObrigacoes.h"

#include "ButtonEditEx.h"
#include "Connection.h"
#include "DBGridEx.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "MemTable.h"
#include "Prompt.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UMensagem.h"
#include "USituacaoGrade.h"
#include "UString.h"
#include "UrptSituacaoImpostos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace ufrmSituacaoObrigacoes;

TfrmSituacaoObrigacoes::TfrmSituacaoObrigacoes(QWidget *parent) : TFormSituacao(parent)
{
    setWindowTitle(QStringLiteral("Situação das Obrigações"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    corpo->addLayout(filtros);
    const TPainelMes painel = NovoPainelMes(this, filtros, QStringLiteral("cbObrigacao"), QStringLiteral("Obrigação"));
    edtPessoa = painel.edtPessoa;
    dtpCompetencia = painel.dtpCompetencia;
    cbStatus = painel.cbStatus;
    cbResponsavel = painel.cbResponsavel;
    cbObrigacao = painel.cbEscolha;
    cbSituacao = painel.cbSituacao;

    // Both callbacks capture the form and run later, while the grid asks for cell looks or a title
    // is clicked.
    DBGridEx1 = NovaGradeSituacao(
        cdsSituacao, dsSituacao, [this](int coluna, int papel) { return DadosCelula(coluna, papel); },
        [this](int coluna) { DBGridEx1TitleClick(coluna); });
    corpo->addWidget(DBGridEx1, 1);

    QList<TItemLegenda> legendas;
    // The legend follows the order of TSituacao, and Contadores is later indexed by the same
    // number, so the two must stay aligned. The exempt situation gets white text, the others
    // black.
    for (int s = 0; s < QtdSituacoes; ++s) {
        const TCorSituacao &c = CoresSituacao[size_t(s)];
        legendas.append({QString::fromUtf8(c.Legenda), QString::fromLatin1(c.Painel), QColor(c.Celula),
                         QColor(s == siIsento ? Qt::white : Qt::black)});
    }
    auto *contadores = NovaLegendaContadores(this, legendas, Contadores);
    corpo->addLayout(contadores);

    corpo->addWidget(NovaBarraFiltro([this] { Filtrar(); }, [this] { Limpar(); }, [this] { BtnPrintClick(); }));
    connect(edtPessoa, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarPessoa(); }); });
}

TfrmSituacaoObrigacoes::~TfrmSituacaoObrigacoes() = default;

// Fills the filters and sets the starting choices. No run is made here; the grid waits for
// Filtrar.
void TfrmSituacaoObrigacoes::FormCreate()
{
    TFormSituacao::FormCreate();
    cbStatus->addItems(ItensStatusCliente());
    cbStatus->setCurrentIndex(2);
    cbSituacao->addItem(QStringLiteral("Todos"));
    for (const TCorSituacao &c : CoresSituacao)
        cbSituacao->addItem(QString::fromUtf8(c.Filtro));
    cbSituacao->setEnabled(false);
    // Each item painted in its situation's colour.
    for (int s = 0; s < QtdSituacoes; ++s)
        PintarItemFiltro(cbSituacao, s + 1, QColor(CoresSituacao[size_t(s)].Celula),
                         QColor(s == siIsento ? Qt::white : Qt::black));

    data::Connection &con = *DM1->FDConnection;
    // Grouping gives one item per employee even when setores_por_pessoa lists them several times.
    // The WHERE on the operator's columns drops employees without an operator row, despite the
    // LEFT JOIN.
    cbResponsavel->addItems(MontaListaCombo(
        con,
        QStringLiteral("SELECT sp.idFuncionario, MIN(o.nomeExibicao) AS nome FROM setores_por_pessoa sp LEFT JOIN "
                       "acesso_operadores o ON o.idOperador = sp.idFuncionario WHERE o.tipo = 'U' AND o.status = 0 "
                       "GROUP BY sp.idFuncionario ORDER BY nome"),
        QStringLiteral("idFuncionario"), QStringLiteral("nome"), QStringLiteral("Todos"), true));
    SelecionarOperadorLogado(cbResponsavel);
    dtpCompetencia->setDate(QDate::currentDate());
    cbObrigacao->addItems(MontaListaCombo(con,
                                          QStringLiteral("SELECT idProcessoBase, descricao FROM processos_base WHERE "
                                                         "tipoProcesso = 2 AND intervaloCompetencia <> 0 ORDER BY "
                                                         "descricao"),
                                          QStringLiteral("idProcessoBase"), QStringLiteral("descricao"),
                                          QStringLiteral("Todos")));
    cbObrigacao->setCurrentIndex(0);
    // Connected after the first selection, so filling the combo does not call the handler. From
    // here on, changes made by code call it too.
    connect(cbObrigacao, &QComboBox::currentIndexChanged, this, [this] { cbObrigacaoChange(); });
}

void TfrmSituacaoObrigacoes::cbObrigacaoChange()
{
    const bool um = cbObrigacao->currentIndex() > 0;
    cbSituacao->setEnabled(um);
    if (!um)
        cbSituacao->setCurrentIndex(0);
}

// Clears the status and the client. The month, the responsible, the obligation and the situation
// stay as chosen.
void TfrmSituacaoObrigacoes::Limpar()
{
    cbStatus->setCurrentIndex(0);
    edtPessoa->clear();
    sIdPessoa.clear();
}

void TfrmSituacaoObrigacoes::BuscarPessoa()
{
    // Has to precede the look-up, which receives the id and the field that Limpar empties.
    Limpar();
    EscolherClienteFiltro(ListaAuxiliar, QStringLiteral("p.tipo IN ('J', 'C')"), sIdPessoa, edtPessoa);
}

// Reads the number back from the label, so it answers what the last run wrote; a text that is no
// number gives 0.
int TfrmSituacaoObrigacoes::Contador(TSituacao s) const
{
    return Contadores[size_t(s)]->text().toInt();
}

// Answers the grid's question for one role of a cell. It decodes with the month and day of the
// last run, so moving the date field does not recolour rows already loaded.
QVariant TfrmSituacaoObrigacoes::DadosCelula(int Coluna, int Papel) const
{
    if (Papel == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // The number is where the obligation columns begin: 2 after id and name, or 3 when one
    // obligation is chosen and the responsible comes in between. Without a situation field the
    // empty answer leaves the grid's default look.
    const data::Field *s = CampoSituacaoDaCelula(DBGridEx1, *cdsSituacao, Coluna, Papel, FUmModelo ? 3 : 2);
    if (!s)
        return {};
    try {
        TObrigacao o;
        GetSituacao(s->AsString(), o, FComp, FHoje);
        const TCorSituacao &c = CoresSituacao[size_t(o.Situacao)];
        // For a situation with hidden text, the text gets the cell's own colour and disappears
        // into the background.
        if (Papel == Qt::BackgroundRole || c.TextoOculto)
            return QColor(c.Celula);
        return QColor(Qt::black);
    } catch (const std::exception &e) {
        throw std::runtime_error("TfrmSituacaoObrigacoes.DBGridEx1DrawColumnCell:\r" + std::string(e.what()));
    }
}

void TfrmSituacaoObrigacoes::Filtrar()
{
    ExecutarFiltro(*cdsSituacao, "TfrmSituacaoObrigacoes.Filtrar", [this] {
        data::Connection &con = *DM1->FDConnection;
        const QString escolhido =
            cbObrigacao->currentIndex() > 0 ? ExtrairCodigo(cbObrigacao->currentText()) : QString();
        // The order by description becomes the order of the grid's columns. The nullable numbers
        // are read as 0, and the chosen code passes through toLongLong, so what enters the
        // statement is a number.
        const data::Rows modelos = con.Query(
            QStringLiteral("SELECT idProcessoBase, descricao, IFNULL(idSetor, 0), IFNULL(idOperador, 0), "
                           "IFNULL(intervaloCompetencia, 0) FROM processos_base WHERE tipoProcesso = 2 AND "
                           "intervaloCompetencia <> 0%1 ORDER BY descricao")
                .arg(escolhido.isEmpty() ? QString()
                                         : QStringLiteral(" AND idProcessoBase = %1").arg(escolhido.toLongLong())));
        // Moves the date to the first of its month, so 17 March becomes 1 March, and the field
        // shows the same day that FComp keeps.
        dtpCompetencia->setDate(QDate(dtpCompetencia->date().year(), dtpCompetencia->date().month(), 1));
        FComp = dtpCompetencia->date();
        // Deadlines are weighed against the server's day, as the situation filter does.
        FHoje = con.Scalar(QStringLiteral("SELECT CURDATE()")).toDate();
        TFiltroObrigacoes f;
        f.Competencia = FComp;
        for (const QVariantList &l : modelos.Data)
            f.Modelos << TModeloColuna{l[0].toInt(), l[1].toString(), l[2].toInt(), l[3].toInt(), l[4].toInt()};
        // With one obligation, index 0 gives -1 for all, and index 3 gives 2, which is siEmAberto.
        // Otherwise the filter's default of -1 stands.
        f.UmModelo = !escolhido.isEmpty();
        if (f.UmModelo)
            f.Situacao = cbSituacao->currentIndex() - 1;
        f.Status = cbStatus->currentIndex() > 0 ? ExtrairCodigo(cbStatus->currentText()) : QString();
        f.IdPessoa = sIdPessoa;
        f.Responsavel =
            cbResponsavel->currentIndex() > 0 ? int(ExtrairCodigo(cbResponsavel->currentText()).toLongLong()) : 0;
        const data::Rows r = con.Query(SQLSituacao(f));
        // Set after the query has succeeded and just before the table is rebuilt, because
        // DadosCelula finds the first obligation column by it.
        FUmModelo = f.UmModelo;
        const std::array<int, QtdSituacoes> contagem =
            PreencherSituacao(*cdsSituacao, r, f.Modelos, FUmModelo, FComp, FHoje);
        for (int s = 0; s < QtdSituacoes; ++s)
            Contadores[size_t(s)]->setText(QString::number(contagem[size_t(s)]));
        // Filling the table moves through its rows, so the cursor is put back on the first one.
        cdsSituacao->First();
    });
}

void TfrmSituacaoObrigacoes::DBGridEx1TitleClick(int Coluna)
{
    OrdenarPelaColuna(DBGridEx1, cdsSituacao, Coluna);
}

// Prints the rows already loaded without running the filters again. The title and columns follow
// FUmModelo, the last run's choice.
void TfrmSituacaoObrigacoes::BtnPrintClick()
{
    // Before the first run the grid has no table to hand over.
    if (!cdsSituacao->Active()) {
        ExibirMensagem(QStringLiteral("Não existe dados para exibir."), windowTitle(), ui::MbIconInformation);
        return;
    }
    TrptSituacaoImpostos rpt(this);
    // One obligation prints its column beside its responsible; every
    // obligation ("- Todos") prints the clients and the month's counters of all.
    if (!FUmModelo)
        rpt.ColunaResponsavel = rpt.ColunaImposto = -1;
    const QString titulo =
        FUmModelo ? QStringLiteral("Situação da Obrigação") : QStringLiteral("Situação das Obrigações");
    rpt.setWindowTitle(titulo);
    rpt.QuickRep.Title = titulo;
    rpt.QRLTitulo->Caption = titulo;
    rpt.cdsImpostos = cdsSituacao;
    rpt.Comp = dtpCompetencia->date();
    // Copied to locals so that the colour function holds its own values and does not read the form
    // while the report is printed.
    const QDate comp = rpt.Comp, hoje = FHoje;
    rpt.Cores = [comp, hoje](const QString &celula, const QColor &faixa) {
        return CoresImpressas(celula, comp, hoje, faixa);
    };
    // The legend and counters of the obligations' situations; the report's
    // last two lines have none.
    for (size_t s = 0; s < rpt.Contadores.size(); ++s) {
        // The report has more legend lines than there are situations. Beyond index 6 the captions
        // are emptied and the sample hidden, and CoresSituacao is not read past its end.
        const bool usada = s < size_t(QtdSituacoes);
        rpt.Legendas[s]->Caption = usada ? QString::fromUtf8(CoresSituacao[s].Legenda) : QString();
        rpt.Amostras[s]->BackColor = usada ? QColor(CoresSituacao[s].Celula) : QColor();
        rpt.Amostras[s]->Visible = usada;
        rpt.Contadores[s]->Caption = usada ? Contadores[s]->text() : QString();
    }
    rpt.BtnPrintClick();
}
