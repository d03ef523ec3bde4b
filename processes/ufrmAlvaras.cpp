/*
 * Filters clients and shows how the six permits of each one stand, with counters per kind and a
 * printout. FiltroAtual turns the filter widgets into a TFiltroAlvaras; Filtrar builds the
 * statement from it, reads and counts the rows, loads them into the grid's model and then writes
 * the counters. FContagem and FTipo keep the last run's result for the printout, whatever the
 * filters say by then. FormCreate has to fill the combos before Limpar can select their default
 * items. CriarContadores and MostrarContadores meet through the panels' object names, so both must
 * build them alike.
 */
#include "ufrmAlvaras.h"

#include "ButtonEditEx.h"
#include "Connection.h"
#include "UDM1.h"
#include "UImpressaoGrade.h"
#include "UListaAuxiliarConfig.h"
#include "UPainelSituacao.h"
#include "UString.h"
#include "UrptAlvaras.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The counters' short names: the notified ones ("nComunicadoBomSIM") and the others ("nBombeirosSIM").
const char *const Curtos[QtdAlvaras] = {"Bom", "Vig", "AMA", "SEM", "IBA", "Pre"};
// Indexed by TTipoAlvara like the arrays around it, so the order must follow the enum. These go
// into object names and are read as Latin-1, hence "Vigilancia" without its accent.
const char *const Longos[QtdAlvaras] = {"Bombeiros", "Vigilancia", "AMA", "SEMACE", "IBAMA", "Prefeitura"};
// Shown to the user and read as UTF-8. They also fill cbAlvara in this order, which is what lets
// its index be turned into a kind.
const char *const Legendas[QtdAlvaras] = {"Bombeiros", "Vigilância Sanitária", "AMA", "SEMACE", "IBAMA", "Prefeitura"};

// The counters' panels, in the colours of the cells they count.
constexpr QRgb Verde = 0x00D500, Vermelho = 0xFF4A4A, Branco = 0xFFFFFF, Amarelo = 0xF2F200, Cinza = 0x2A2A2A;

QLabel *NovoPainel(QWidget *dono, const QString &nome, QRgb fundo, bool textoBranco = false)
{
    // QColor built from a QRgb ignores the alpha bits, so the constants above give opaque colours
    // although they carry none.
    return NovoPainelContador(dono, nome, QColor(fundo), QColor(textoBranco ? Qt::white : Qt::black), 40);
}

} // namespace

// Builds the widgets and their connections. The combos stay empty here; their items come in
// FormCreate, some of them from the database.
TfrmAlvaras::TfrmAlvaras(QWidget *parent) : TFormSituacao(parent)
{
    setWindowTitle(QStringLiteral("Alvarás"));
    auto *corpo = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    corpo->addLayout(filtros);
    edtPessoa = NovaBuscaFiltro(this, QStringLiteral("edtPessoa"), QStringLiteral(". . ."));
    edtCidade = NovaBuscaFiltro(this, QStringLiteral("edtCidade"), QStringLiteral(". . ."));
    edtPendencia = NovaBuscaFiltro(this, QStringLiteral("edtPendencia"), QStringLiteral(". . ."));
    cbTipo = NovoComboFiltro(this, QStringLiteral("cbTipo"));
    cbStatus = NovoComboFiltro(this, QStringLiteral("cbStatus"));
    cbResponsavel = NovoComboFiltro(this, QStringLiteral("cbResponsavel"));
    cbAlvara = NovoComboFiltro(this, QStringLiteral("cbAlvara"));
    cbComunicado = NovoComboFiltro(this, QStringLiteral("cbComunicado"));
    cbSituacao = NovoComboFiltro(this, QStringLiteral("cbSituacao"));
    RotuloFiltro(filtros, QStringLiteral("Pessoa"), edtPessoa, 0, 0);
    RotuloFiltro(filtros, QStringLiteral("Cidade"), edtCidade, 0, 2);
    RotuloFiltro(filtros, QStringLiteral("Tipo"), cbTipo, 0, 4);
    RotuloFiltro(filtros, QStringLiteral("Status"), cbStatus, 0, 6);
    RotuloFiltro(filtros, QStringLiteral("Responsável"), cbResponsavel, 1, 0);
    RotuloFiltro(filtros, QStringLiteral("Alvará/Licença"), cbAlvara, 1, 2);
    RotuloFiltro(filtros, QStringLiteral("Comunicado"), cbComunicado, 1, 4);
    RotuloFiltro(filtros, QStringLiteral("Situação"), cbSituacao, 1, 6);
    RotuloFiltro(filtros, QStringLiteral("Pendências"), edtPendencia, 2, 0);

    zqAlvara = new TModeloAlvaras(this);
    zqAlvara->setObjectName(QStringLiteral("zqAlvara"));
    DBGridEx1 = new QTableView(this);
    DBGridEx1->setObjectName(QStringLiteral("DBGridEx1"));
    DBGridEx1->setModel(zqAlvara);
    DBGridEx1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEx1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEx1->verticalHeader()->setDefaultSectionSize(20);
    // Sorting goes through DBGridEx1TitleClick instead of the view's own sorting, so that clicks
    // on the column already sorted can be ignored.
    connect(DBGridEx1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { Proteger([&] { DBGridEx1TitleClick(coluna); }); });
    corpo->addWidget(DBGridEx1, 1);
    corpo->addWidget(CriarContadores());

    corpo->addWidget(NovaBarraFiltro([this] { Filtrar(); }, [this] { Limpar(); }, [this] { BtnPrintClick(); }));
    connect(edtPessoa, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarPessoa(); }); });
    connect(edtCidade, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarCidade(); }); });
    connect(edtPendencia, &TButtonEditEx::ButtonClick, this, [this](int) { Proteger([this] { BuscarPendencia(); }); });
}

TfrmAlvaras::~TfrmAlvaras() = default;

// Lays out one line per kind, with kind t on grid row t + 1 below the headings. For t = 0 the
// panels are pComunicadoBomSIM, pComunicadoBomNAO, pBombeirosSIM, pBombeirosNAO and
// pBombeirosISENTO. A name changed here must change in MostrarContadores too, or its counter stops
// being updated without any error.
QWidget *TfrmAlvaras::CriarContadores()
{
    auto *caixa = new QWidget(this);
    auto *g = new QGridLayout(caixa);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Comunicado"), caixa), 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Alvará"), caixa), 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Pendências"), caixa), 0, 6);
    for (int t = 0; t < QtdAlvaras; ++t) {
        const QString curto = QString::fromLatin1(Curtos[t]), longo = QString::fromLatin1(Longos[t]);
        g->addWidget(new QLabel(QString::fromUtf8(Legendas[t]), caixa), t + 1, 0);
        g->addWidget(NovoPainel(caixa, QStringLiteral("pComunicado%1SIM").arg(curto), Verde), t + 1, 1);
        g->addWidget(NovoPainel(caixa, QStringLiteral("pComunicado%1NAO").arg(curto), Vermelho), t + 1, 2);
        g->addWidget(NovoPainel(caixa, QStringLiteral("p%1SIM").arg(longo), Verde), t + 1, 3);
        g->addWidget(NovoPainel(caixa, QStringLiteral("p%1NAO").arg(longo), Vermelho), t + 1, 4);
        // The city hall permit has no exempt state in this view, so its line leaves that place
        // empty; cbAlvaraChange leaves out the matching filter item.
        if (t != taPrefeitura)
            g->addWidget(NovoPainel(caixa, QStringLiteral("p%1ISENTO").arg(longo), Branco), t + 1, 5);
        // The pending labels are kept by pointer and Filtrar writes to them directly, while the
        // panels are looked up by name.
        lPen[size_t(t)] = new QLabel(QStringLiteral("0"), caixa);
        lPen[size_t(t)]->setObjectName(QStringLiteral("lPen") + longo);
        g->addWidget(lPen[size_t(t)], t + 1, 6);
    }
    g->addWidget(new QLabel(QStringLiteral("Isenção - Taxa"), caixa), 0, 8, 1, 2);
    g->addWidget(NovoPainel(caixa, QStringLiteral("pIsencaoTaxaSIM"), Amarelo), 1, 8);
    g->addWidget(NovoPainel(caixa, QStringLiteral("pIsencaoTaxaNAO"), Cinza, true), 1, 9);
    g->addWidget(new QLabel(QStringLiteral("Situação"), caixa), 2, 8, 1, 2);
    g->addWidget(NovoPainel(caixa, QStringLiteral("pStatusIsencaoDEFERIDO"), Verde), 3, 8);
    g->addWidget(NovoPainel(caixa, QStringLiteral("pStatusIsencaoINDEFERIDO"), Vermelho), 3, 9);
    lblQtdeEmpresas = new QLabel(QStringLiteral("Total: "), caixa);
    lblQtdeEmpresas->setObjectName(QStringLiteral("lblQtdeEmpresas"));
    g->addWidget(lblQtdeEmpresas, 5, 8, 1, 2);
    // Column 10 holds no widget and takes the spare width, which keeps the counters together on
    // the left.
    g->setColumnStretch(10, 1);
    return caixa;
}

// The search goes down through nested children, which it must, as the panels belong to the
// counters' box and not directly to the form. The answer is null when no label has that name.
QLabel *TfrmAlvaras::Painel(const QString &Nome) const
{
    return findChild<QLabel *>(Nome);
}

// Fills the combos and ends with Limpar, which selects items by index and so needs them in place.
void TfrmAlvaras::FormCreate()
{
    TFormSituacao::FormCreate();
    cbTipo->addItems(ItensTipoCliente());
    cbStatus->addItems(ItensStatusCliente());
    cbResponsavel->addItems(MontaListaCombo(*DM1->FDConnection,
                                            QStringLiteral("SELECT idOperador, nomeExibicao FROM acesso_operadores "
                                                           "WHERE tipo = 'U' AND status = 0 ORDER BY nomeExibicao"),
                                            QStringLiteral("idOperador"), QStringLiteral("nomeExibicao"),
                                            QStringLiteral("Todos"), true));
    cbComunicado->addItems({QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    cbAlvara->addItem(QStringLiteral("Todos"));
    for (const char *l : Legendas)
        cbAlvara->addItem(QString::fromUtf8(l));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so code that
    // changes this combo has to call cbAlvaraChange itself, as Limpar does.
    connect(cbAlvara, &QComboBox::activated, this, [this] { Proteger([this] { cbAlvaraChange(); }); });
    Limpar();
}

void TfrmAlvaras::FormClose()
{
    // Loading an empty list drops the client rows when the form closes.
    zqAlvara->Carregar({}, -1, Hoje);
    TFormSituacao::FormClose();
}

// Puts the filters back to their defaults and leaves the grid and the counters of the last run as
// they are.
void TfrmAlvaras::Limpar()
{
    cbTipo->setCurrentIndex(1);
    cbStatus->setCurrentIndex(2);
    // FiltroAtual compares the field with this exact word to tell that no client is chosen. The
    // city field below works the same way, so the text must stay equal in both methods.
    edtPessoa->setText(QStringLiteral("TODOS"));
    edtCidade->setText(QStringLiteral("TODOS"));
    cbResponsavel->setCurrentIndex(0);
    cbAlvara->setCurrentIndex(0);
    cbAlvaraChange();
    edtPendencia->clear();
    sIdPessoa.clear();
    sCodCidade.clear();
}

void TfrmAlvaras::cbAlvaraChange()
{
    const int tipo = cbAlvara->currentIndex() - 1;
    const bool escolhido = tipo >= 0;
    cbComunicado->setEnabled(escolhido);
    cbSituacao->setEnabled(escolhido);
    edtPendencia->setEnabled(escolhido);
    // Index -1 shows the disabled combo blank. FiltroAtual does not read it while every kind is
    // chosen.
    cbComunicado->setCurrentIndex(escolhido ? 0 : -1);
    // Rebuilt on each change because the items depend on the kind. The chosen pending item is
    // dropped as well, so it does not carry over to another kind.
    cbSituacao->clear();
    edtPendencia->clear();
    if (!escolhido)
        return;
    cbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")});
    if (tipo != taPrefeitura)
        cbSituacao->addItem(QStringLiteral("Isento"));
    cbSituacao->setCurrentIndex(0);
}

// Limpar comes first because it empties sIdPessoa and edtPessoa, the two values the look-up
// receives to fill in. The other filters go back to their defaults too.
void TfrmAlvaras::BuscarPessoa()
{
    Limpar();
    // the client kind and status the clearing above left chosen
    EscolherClienteFiltro(ListaAuxiliar, QStringLiteral("p.status = 'A' AND p.tipo = 'J'"), sIdPessoa, edtPessoa);
}

// Unlike the client look-up, this one keeps the other filters as the user set them.
void TfrmAlvaras::BuscarCidade()
{
    EscolherCidadeFiltro(ListaAuxiliar, sCodCidade, edtCidade);
}

void TfrmAlvaras::BuscarPendencia()
{
    // The column aliases "ID" and "Descrição" are the keys the chosen row is read by further down,
    // so they must be renamed together.
    const std::optional<QVariantMap> l = ListaAuxiliar(
        QStringLiteral("Lista auxiliar de Pendências"),
        {QStringLiteral("SELECT idPendenciaBase AS ID, LEFT(descricao, 100) AS \"Descrição\" FROM pendencias_base"),
         QStringLiteral("WHERE CAST(idPendenciaBase AS CHAR) LIKE \"%%\" OR descricao LIKE \"%%\""),
         QStringLiteral("ORDER BY idPendenciaBase")});
    // Without a chosen row the field keeps its former text.
    if (!l)
        return;
    // The code goes in front in brackets, as in "[12] text", because no separate id is stored:
    // FiltroAtual takes it back out of this text.
    edtPendencia->setText(QStringLiteral("[") + l->value(QStringLiteral("ID")).toString() + QStringLiteral("] ") +
                          l->value(QStringLiteral("Descrição")).toString());
}

// Starts from the defaults of TFiltroAlvaras, which mean "all", and overwrites a field when its
// widget holds a choice. In the combos index 0 is the "all" item, hence the tests for an index
// above 0.
TFiltroAlvaras TfrmAlvaras::FiltroAtual() const
{
    TFiltroAlvaras f;
    f.Hoje = Hoje;
    if (cbTipo->currentIndex() > 0)
        f.Tipo = ExtrairCodigo(cbTipo->currentText());
    if (cbStatus->currentIndex() > 0)
        f.Status = ExtrairCodigo(cbStatus->currentText());
    // The text decides whether the stored id counts. An empty id converts to 0, the same value as
    // no client filter.
    if (edtPessoa->text() != QLatin1String("TODOS"))
        f.IdPessoa = sIdPessoa.toLongLong();
    if (edtCidade->text() != QLatin1String("TODOS"))
        f.CodCidade = sCodCidade;
    if (cbResponsavel->currentIndex() > 0)
        f.Responsavel = ExtrairCodigo(cbResponsavel->currentText()).toLongLong();
    f.Alvara = cbAlvara->currentIndex() - 1;
    if (f.Alvara >= 0) {
        // A combo without a current item reports -1; the lower bound turns that into 0, which
        // stands for all.
        f.Comunicado = std::max(0, cbComunicado->currentIndex());
        f.Situacao = std::max(0, cbSituacao->currentIndex());
        f.Pendencia = ExtrairCodigo(edtPendencia->text()).toLongLong();
    }
    return f;
}

// Runs the filters and replaces the grid's rows and the counters. The reading and counting that
// can fail come before the first change to the model or the labels.
void TfrmAlvaras::Filtrar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so each one set needs its own restore; the guard does this on an
    // exception as well.
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    data::Connection &con = *DM1->FDConnection;
    const TFiltroAlvaras f = FiltroAtual();
    // Read whole before anything is shown: a failure keeps the last run's counters.
    QList<TLinhaAlvaras> linhas = LerAlvaras(con.Query(SQLAlvaras(f, con)));
    // Must come before Carregar, which takes the list by move and leaves nothing dependable here
    // to count.
    const TContadoresAlvaras contagem = ContarAlvaras(linhas, f.Alvara, f.Hoje);
    zqAlvara->Carregar(std::move(linhas), f.Alvara, f.Hoje);
    // Kept together for BtnPrintClick, whose choice of printout must match the rows loaded just
    // above.
    FContagem = contagem;
    FTipo = f.Alvara;
    DBGridEx1->scrollToTop();
    MostrarContadores(contagem);
    for (int t = 0; t < QtdAlvaras; ++t)
        lPen[size_t(t)]->setText(QString::number(contagem.Pendencias[size_t(t)]));
}

void TfrmAlvaras::MostrarContadores(const TContadoresAlvaras &c)
{
    // A name without a panel is skipped. The loop relies on this when it asks for
    // pPrefeituraISENTO, which CriarContadores does not create.
    const auto mostrar = [this](const QString &nome, int valor) {
        if (QLabel *p = Painel(nome))
            p->setText(QString::number(valor));
    };
    for (int t = 0; t < QtdAlvaras; ++t) {
        const size_t k = size_t(t);
        const QString curto = QString::fromLatin1(Curtos[t]), longo = QString::fromLatin1(Longos[t]);
        mostrar(QStringLiteral("pComunicado%1SIM").arg(curto), c.ComunicadoSim[k]);
        mostrar(QStringLiteral("pComunicado%1NAO").arg(curto), c.ComunicadoNao[k]);
        mostrar(QStringLiteral("p%1SIM").arg(longo), c.Sim[k]);
        mostrar(QStringLiteral("p%1NAO").arg(longo), c.Nao[k]);
        mostrar(QStringLiteral("p%1ISENTO").arg(longo), c.Isento[k]);
    }
    mostrar(QStringLiteral("pIsencaoTaxaSIM"), c.IsencaoTaxaSim);
    mostrar(QStringLiteral("pIsencaoTaxaNAO"), c.IsencaoTaxaNao);
    mostrar(QStringLiteral("pStatusIsencaoDEFERIDO"), c.Deferido);
    mostrar(QStringLiteral("pStatusIsencaoINDEFERIDO"), c.Indeferido);
    lblQtdeEmpresas->setText(QStringLiteral("Total: %1").arg(c.Empresas));
}

// Sorts ascending by the clicked column and goes back to the top. Clicking the same header again
// does not reverse the order.
void TfrmAlvaras::DBGridEx1TitleClick(int Coluna)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fim = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        // The number of columns depends on the kind loaded, so the index is checked against the
        // model. The early return still restores the cursor through the guard.
        if (Coluna < 0 || Coluna >= zqAlvara->columnCount() || Coluna == zqAlvara->ColunaOrdenada())
            return;
        zqAlvara->sort(Coluna, Qt::AscendingOrder);
        DBGridEx1->scrollToTop();
    } catch (const std::exception &e) {
        // Puts the method's name before the reason, parted by a carriage return, so the message
        // tells where it failed.
        throw std::runtime_error("TfrmAlvaras.DBGridEx1TitleClick\r" + std::string(e.what()));
    }
}

// Chooses by FTipo, the kind of the last run, and not by the combo, which may have changed since.
// Before the first run FTipo is -1, so the client report is taken.
void TfrmAlvaras::BtnPrintClick()
{
    // Every kind does not fit the grid's printout: a line per client with each kind's situation.
    if (FTipo < 0)
        ImprimirAlvaras(*zqAlvara, FContagem, Hoje, this);
    else
        ImprimirGrade(*DBGridEx1, windowTitle());
}
