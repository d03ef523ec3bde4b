/*
 * Lists work items with their items and history, filters them, and runs the actions on them over
 * three queries that belong to DM1, not to the window. A filter control leads to
 * cbFuncionarioChange, which rebuilds the conditions and reads the list; an action takes the
 * current ids, has TAcoesProcesso do the work and then reads the history again. A typed item
 * description is pending state shared by these paths, so SalvarDescricao runs before reads,
 * actions, row changes and closing. Execute sets the window up for its mode and opens the queries;
 * FormClose closes or unfilters them and gives the menus their shortcuts back.
 */
#include "UfrmManutencaoProcessos.h"

#include "ComboBoxEx2.h"
#include "DBMemoEx.h"
#include "DatasetModel.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "FieldLink.h"
#include "Prompt.h"
#include "Query.h"
#include "RadioGroupEX.h"
#include "Transaction.h"
#include "UAcoesProcesso.h"
#include "UAplicacao.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UEdicaoGuardada.h"
#include "UFuncoesBD.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMensagem.h"
#include "UString.h"
#include "UfrmInserirNoHistorico.h"
#include "uHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace processos;

namespace
{

// One choice of the status combo. Its position in Estados does the work: the same index is the
// combo's item, the value kept in nFiltro and the number Estado casts to TEstadoProcesso.
struct EstadoDaLista {
    const char *Texto;
    const char *Contador;
    // True where the operator may choose which date the period tests. cbFuncionarioChange then
    // enables rgData and presets it to "Encerramento"; where it is false, rgData goes back to
    // "Abertura" and is disabled.
    bool DataLivre;
};
// The order must stay that of TEstadoProcesso, as nothing but the index links the two. Preparar
// selects index 1, "Pendentes", so a row put in before it would change the state the window starts
// with.
const EstadoDaLista Estados[] = {{"Todos", "Qtde. Geral:", false},         {"Pendentes", "Qtde. Pendentes:", false},
                                 {"Em aberto", "Qtde. Em Aberto:", false}, {"Concluído", "Qtde. Concluido:", true},
                                 {"Conferido", "Qtde. Conferido:", true},  {"Auditado", "Qtde. Auditado:", true},
                                 {"Encerrado", "Qtde. Encerrado:", true}};
// Indexed like FMenus: the menu stored as 0 gets F8 back, 1 gets F7 and 2 gets F9. Whoever calls
// GuardarMenu must use the same numbers, or FormClose hands a menu the wrong key.
const QKeySequence AtalhosDosMenus[3] = {QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F9)};

// Put before the method's name to tell where a refused save came from.
const QString Classe = QStringLiteral("TfrmManutencaoProcessos.");

// The object name is more than a label: MarcarComoConcluido1Click passes a button's name to
// FaltaDireitoForm to find the missing right, so renaming a button here changes what that look-up
// asks for.
QPushButton *NovoBotaoAcao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

// Builds the controls, ties the grids to DM1's data sources and connects the signals, but opens no
// query; DM1 must therefore exist before the window does. The combos stay without their entries
// until Preparar.
TfrmManutencaoProcessos::TfrmManutencaoProcessos(QWidget *parent) : TFormFilho(parent), FTipo(TipoDaJanela(this))
{
    setWindowTitle(QStringLiteral("Manutenção de Processos"));
    cbCriador = new TComboBoxEx2(this);
    cbCriador->setObjectName(QStringLiteral("cbCriador"));
    cbStatus = new TComboBoxEx2(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    // These edits hold a filter as "[code] name" and are read-only, so their text changes through
    // the look-up buttons and Execute. The code is read back out of the text by CodigoFiltro,
    // which makes the brackets part of the data and not decoration.
    auto edit = [this](const char *nome, const QString &texto) {
        auto *e = new TEditEx(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        // What a look-up writes shows from its code on: a name too long for
        // the edit is cut at its end, never its beginning.
        connect(e, &QLineEdit::textChanged, e, [e] { e->setCursorPosition(0); });
        e->setText(texto);
        return e;
    };
    edtProprietario = edit("edtProprietario", QStringLiteral("[0] TODOS"));
    edtPessoa = edit("edtPessoa", QStringLiteral("[0] TODOS"));
    edtProcessoBase = edit("edtProcessoBase", QStringLiteral("[0] TODOS"));
    btnProprietario = NovoBotaoAcao(this, "btnProprietario", QStringLiteral("..."));
    btnPessoa = NovoBotaoAcao(this, "btnPessoa", QStringLiteral("..."));
    btnProcessoBase = NovoBotaoAcao(this, "btnProcessoBase", QStringLiteral("..."));
    // The look-up buttons as narrow as their dots: the width goes to the names.
    for (QPushButton *b : {btnProprietario, btnPessoa, btnProcessoBase})
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    rgData = new TRadioGroupEx(this);
    rgData->setObjectName(QStringLiteral("rgData"));
    rgData->setTitle(QStringLiteral("Data"));
    rgData->AddItem(QStringLiteral("Abertura"));
    rgData->AddItem(QStringLiteral("Encerramento"));
    rgData->SetItemIndex(0);
    dtpInicio = new TDateEditEx(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new TDateEditEx(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    lblProcessoBase = new QLabel(QStringLiteral("Processo Base"), this);
    lblProcessoBase->setObjectName(QStringLiteral("lblProcessoBase"));
    LabelQuantidade = new QLabel(QStringLiteral("Qtde. Pendentes:"), this);
    LabelQuantidade->setObjectName(QStringLiteral("LabelQuantidade"));
    lQuantidade = new QLabel(QStringLiteral("0000"), this);
    lQuantidade->setObjectName(QStringLiteral("lQuantidade"));

    dbgProcessos = new TGradeDados(this);
    dbgProcessos->setObjectName(QStringLiteral("dbgProcessos"));
    dbgProcessos->SetDataSource(DM1->dsProcessos);
    PintarPorPrazo(dbgProcessos->DatasetModel());
    dbgItens = new TGradeDados(this);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->SetDataSource(DM1->dsProcessosItens);
    dbgItens->setToolTip(QStringLiteral("Clique com o botão direito para acessar as opções"));
    // A concluded item in bold green, except its description.
    dbgItens->DatasetModel()->SetCellData([](data::DataSet &d, int, int coluna, int role) -> QVariant {
        if (role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        const data::Field *conclusao = d.FindField(QStringLiteral("conclusao"));
        if (!conclusao || conclusao->IsNull())
            return {};
        (void)coluna;
        if (role == Qt::ForegroundRole)
            return QColor(0x00, 0x80, 0x00);
        QFont f;
        f.setBold(true);
        return f;
    });
    dbmDescricao = new TDBMemoEx(this);
    dbmDescricao->setObjectName(QStringLiteral("dbmDescricao"));
    dbmDescricao->SetDataSource(DM1->dsProcessosItens);
    dbmDescricao->SetDataField(QStringLiteral("descricao"));
    dbmDescricao->installEventFilter(this);
    // Both the grid and its viewport are watched: in a Qt scroll area the mouse events arrive at
    // the viewport and the key events at the grid itself. With one of them left out, eventFilter
    // would miss half of the ways to leave a row.
    for (TGradeDados *g : {dbgProcessos, dbgItens}) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    DBCtrlGrid1 = new TGradeDados(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->SetDataSource(DM1->dsProcessosHistorico);

    BtnLocalizar = NovoBotaoAcao(this, "BtnLocalizar", QStringLiteral("Buscar"));
    btnMarcarComoLido = NovoBotaoAcao(this, "btnMarcarComoLido", QStringLiteral("Marcar como lido (L)"));
    btnInserirNoHistorico = NovoBotaoAcao(this, "btnInserirNoHistorico", QStringLiteral("Inserir no Histórico"));
    btnConcluir = NovoBotaoAcao(this, "btnConcluir", QStringLiteral("[F6] Concluir"));
    btnReabrir = NovoBotaoAcao(this, "btnReabrir", QStringLiteral("[F7] Reabrir"));
    btnConferir = NovoBotaoAcao(this, "btnConferir", QStringLiteral("[F8] Conferir"));
    btnAuditar = NovoBotaoAcao(this, "btnAuditar", QStringLiteral("[F9] Auditar"));
    btnEncerrar = NovoBotaoAcao(this, "btnEncerrar", QStringLiteral("[F4] Encerrar"));
    btnEncerrar->setToolTip(QStringLiteral("Marca o processo como encerrado"));
    btnSair = NovoBotaoAcao(this, "btnSair", QStringLiteral("Sair"));

    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Criador"), this), 0, 0);
    filtros->addWidget(cbCriador, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Proprietário"), this), 0, 2);
    filtros->addWidget(edtProprietario, 0, 3);
    filtros->addWidget(btnProprietario, 0, 4);
    filtros->addWidget(new QLabel(QStringLiteral("Status"), this), 0, 5);
    filtros->addWidget(cbStatus, 0, 6);
    filtros->addWidget(rgData, 0, 7, 2, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Período de:"), this), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicio);
    periodo->addWidget(new QLabel(QStringLiteral("a"), this));
    periodo->addWidget(dtpFim);
    filtros->addLayout(periodo, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 2);
    filtros->addWidget(edtPessoa, 1, 3);
    filtros->addWidget(btnPessoa, 1, 4);
    filtros->addWidget(lblProcessoBase, 1, 5);
    auto *base = new QHBoxLayout;
    base->addWidget(edtProcessoBase);
    base->addWidget(btnProcessoBase);
    filtros->addLayout(base, 1, 6);
    // The owner's and the client's names take the room the choices leave.
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(3, 2);
    filtros->setColumnStretch(6, 1);
    auto *acoes = new QHBoxLayout;
    for (QPushButton *b : {BtnLocalizar, btnMarcarComoLido, btnInserirNoHistorico, btnConcluir, btnReabrir, btnConferir,
                           btnAuditar, btnEncerrar})
        acoes->addWidget(b);
    acoes->addStretch();
    acoes->addWidget(LabelQuantidade);
    acoes->addWidget(lQuantidade);
    acoes->addWidget(btnSair);
    auto *baixo = new QSplitter(Qt::Horizontal, this);
    auto *itens = new QSplitter(Qt::Vertical, baixo);
    itens->addWidget(dbgItens);
    itens->addWidget(dbmDescricao);
    auto *historico = new QWidget(baixo);
    auto *lh = new QVBoxLayout(historico);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(new QLabel(QStringLiteral("HISTORICO"), historico));
    lh->addWidget(DBCtrlGrid1);
    auto *geral = new QSplitter(Qt::Vertical, this);
    geral->addWidget(dbgProcessos);
    geral->addWidget(baixo);
    auto *l = new QVBoxLayout(this);
    l->addLayout(filtros);
    l->addLayout(acoes);
    l->addWidget(geral, 1);

    // Kept as a replaceable function: the search and the look-up buttons open their list through
    // this member, so setting another one here redirects them together.
    ListaAuxiliar = ListaAuxiliarPadrao(this);

    FFiltro.Acompanhar(
        {cbStatus, cbCriador, edtProprietario, edtPessoa, edtProcessoBase, dtpInicio, dtpFim, rgData, LabelQuantidade});
    // A state of its own sets the period's controls.
    FFiltro.Acompanhar(
        [this] {
            // The reader and the writer below share this order: position 0 is nFiltro, 1 is
            // rgData, 2 is dtpInicio and 3 is dtpFim. A value added to one of them needs the same
            // position in the other, since a missing position reads as 0 or false and would
            // disable a control.
            return QVariantList{nFiltro, rgData->isEnabled(), dtpInicio->isEnabled(), dtpFim->isEnabled()};
        },
        [this](const QVariant &v) {
            const QVariantList l = v.toList();
            nFiltro = l.value(0).toInt();
            rgData->setEnabled(l.value(1).toBool());
            dtpInicio->setEnabled(l.value(2).toBool());
            dtpFim->setEnabled(l.value(3).toBool());
        });
    // cbFuncionarioChange throws when the read fails, and Qt does not let an exception leave a
    // slot, so the call goes through Proteger, like the other direct connections below.
    auto filtrar = [this] { Proteger([this] { cbFuncionarioChange(); }); };
    connect(cbCriador, &TComboBoxEx2::Change, this, filtrar);
    connect(cbStatus, &TComboBoxEx2::Change, this, filtrar);
    connect(dtpInicio, &TDateEditEx::Change, this, filtrar);
    connect(dtpFim, &TDateEditEx::Change, this, filtrar);
    // The signal is clicked and not toggled: toggled would come twice for one choice, from the
    // button left and from the button entered, and the list would be read twice. It is also not
    // emitted by setChecked.
    for (int i = 0; i < rgData->Count(); ++i)
        connect(rgData->Button(i), &QRadioButton::clicked, this, filtrar);
    connect(btnProprietario, &QPushButton::clicked, this, [this] { Proteger([this] { btnProprietarioClick(); }); });
    connect(btnPessoa, &QPushButton::clicked, this, [this] { Proteger([this] { btnPessoaClick(); }); });
    connect(btnProcessoBase, &QPushButton::clicked, this, [this] { Proteger([this] { btnProcessoBaseClick(); }); });
    SetClique(BtnLocalizar, [this](QObject *s) { BtnLocalizarClick(s); });
    SetClique(btnMarcarComoLido, [this](QObject *s) { btnMarcarComoLidoClick(s); });
    SetClique(btnInserirNoHistorico, [this](QObject *s) { btnInserirNoHistoricoClick(s); });
    SetClique(btnConcluir, [this](QObject *s) { MarcarComoConcluido1Click(s); });
    SetClique(btnReabrir, [this](QObject *s) { Reabrir1Click(s); });
    SetClique(btnConferir, [this](QObject *s) { btnConferirClick(s); });
    SetClique(btnAuditar, [this](QObject *s) { btnAuditarClick(s); });
    SetClique(btnEncerrar, [this](QObject *s) { btnEncerrarClick(s); });
    SetClique(btnSair, [this](QObject *) { close(); });

    // The menu entries go through Clicar on the matching button, as the keys in FormKeyDown do, so
    // that button, key and menu run one and the same handler.
    auto *menu = new QMenu(dbgItens);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *concluir = menu->addAction(QStringLiteral("[F6] Concluir"));
    concluir->setObjectName(QStringLiteral("MarcarComoConcluido1"));
    QAction *reabrir = menu->addAction(QStringLiteral("[F7] Reabrir"));
    reabrir->setObjectName(QStringLiteral("Reabrir1"));
    connect(concluir, &QAction::triggered, this, [this] { Clicar(btnConcluir); });
    connect(reabrir, &QAction::triggered, this, [this] { Clicar(btnReabrir); });
    dbgItens->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in viewport coordinates; mapped from the grid
    // itself, the menu would open displaced by the headers.
    connect(dbgItens, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(dbgItens->viewport()->mapToGlobal(p)); });
    // A click orders by the column and a second one turns the order round. Clicking "descricao"
    // repeatedly sets "descricao", then "descricao:D", then "descricao" again, because the
    // comparison is with the bare field name; a click on another column starts with that column's
    // bare name.
    connect(dbgProcessos, &TGradeDados::ColunaClicada, this, [this](const QString &campo) {
        Proteger([&] {
            data::DataSet *ds = dbgProcessos->DataSet();
            ds->SetIndexFieldNames(ds->IndexFieldNames() != campo ? campo : campo + QStringLiteral(":D"));
            dbgProcessos->MostrarOrdem(ds->IndexFieldNames());
        });
    });
    connect(DBCtrlGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // The column is recognised by its field and not by its position, so rearranged columns
        // still work. The click makes its row current, and dbtArquivoClick reads the id from the
        // current row.
        if (DBCtrlGrid1->CampoDaColuna(i.column()) == QLatin1String("Arquivo"))
            Proteger([this] { dbtArquivoClick(); });
    });
}

// Takes a main-window menu entry into place i, from 0 to 2, and removes its shortcut until
// FormClose sets it again. An object that is no QAction is stored too, but its shortcut is not
// touched, neither here nor on closing.
void TfrmManutencaoProcessos::GuardarMenu(int i, QObject *m)
{
    FMenus[i] = m;
    if (auto *a = qobject_cast<QAction *>(m))
        a->setShortcut(QKeySequence()); // the form's own F7, F8 and F9 come first while it is open
}

// Fills the combos once, whichever of FormCreate, Execute or cbFuncionarioChange comes first.
// FPreparado is set as the last step, so a failed read of the operators leaves it false and the
// next call tries again from the start.
void TfrmManutencaoProcessos::Preparar()
{
    if (FPreparado)
        return;
    try {
        cbCriador->SetFonte([] { return ListaOperadores(*DM1->FDConnection, QStringLiteral("Todos")); });
        QStringList estados;
        for (const EstadoDaLista &e : Estados)
            estados << QString::fromUtf8(e.Texto);
        cbStatus->SetItems(estados);
        cbStatus->SetItemIndex(1);
        FPreparado = true;
    } catch (const std::exception &e) {
        throw std::runtime_error("frmManutencaoProcessos.Create" + std::string(e.what()));
    }
}

void TfrmManutencaoProcessos::FormCreate()
{
    TFormFilho::FormCreate();
    Preparar();
}

QString TfrmManutencaoProcessos::Legenda() const
{
    return windowTitle();
}

// Opens the window in one of two modes, checking or maintenance, which decides the buttons, the
// titles and the first filter. The list is read before the items and the history are opened, as
// those two show the details of its current row.
void TfrmManutencaoProcessos::Execute()
{
    Preparar();
    const bool conferencia = TipoManutencaoProcesso() == tmpConferencia;
    btnConferir->setVisible(conferencia && FTipo == tpObrigacoes);
    btnAuditar->setVisible(conferencia && FTipo == tpObrigacoes);
    btnEncerrar->setVisible(conferencia);
    const QString titulo =
        conferencia
            ? PorTipo(FTipo, QStringLiteral("Conferência de Processos"), QStringLiteral("Conferência de Pendências"),
                      QStringLiteral("Conferência de Obrigações"), windowTitle())
            : PorTipo(FTipo, QStringLiteral("Manutenção de Processos"), QStringLiteral("Manutenção de Pendências"),
                      QStringLiteral("Manutenção de Obrigações"), windowTitle());
    setWindowTitle(titulo);
    lblProcessoBase->setText(PorTipo(FTipo, QStringLiteral("Processo Base"), QStringLiteral("Pendência Base"),
                                     QStringLiteral("Obrigação Base"), lblProcessoBase->text()));
    // Done before the first read of the list, so that what is purged here does not appear in it.
    if (FTipo == tpNormal && conferencia)
        ApagarProcessos();
    // Checking starts with the work items the operator created, whoever owns them; maintenance
    // starts with those the operator owns, whoever created them. With operator id 12 the owner's
    // edit reads "[12] " and the name, the form CodigoFiltro expects.
    if (conferencia) {
        cbCriador->SetIndexByCode(IdOperadorLogado, -1);
        edtProprietario->setText(QStringLiteral("[0] TODOS"));
    } else {
        cbCriador->SetItemIndex(0);
        edtProprietario->setText(QStringLiteral("[") + IdOperadorLogado + QStringLiteral("] ") + NomeOperadorLogado);
    }
    cbFuncionarioChange();
    DM1->zqProcessosItens->Open();
    DM1->zqProcessosHistorico->Open();
    nFiltro = 1;
}

// Offers the purge of old closed work items, asking only when there are some. The count's
// transaction ends before the question is shown, so nothing stays open on the server while the
// dialog waits for an answer.
void TfrmManutencaoProcessos::ApagarProcessos()
{
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    const int n = acoes.ContarExpurgo();
    DM1->FDConnection->Rollback(); // the count leaves nothing open
    if (n == 0)
        return;
    if (ExibirMensagem(QStringLiteral("Existem %1 processos, pendências e obrigações encerrados há mais de cinco "
                                      "anos.\rDeseja apagá-los com seus itens, histórico e arquivos?")
                           .arg(n),
                       Legenda(), ui::MbYesNo | ui::MbIconQuestion) != ui::IdYes)
        return;
    acoes.Expurgar();
}

TEstadoProcesso TfrmManutencaoProcessos::Estado() const
{
    const int i = cbStatus->ItemIndex();
    return i < 0 ? TEstadoProcesso::Todos : TEstadoProcesso(i);
}

// The conditions for the chosen state and, if asked, for the period, shared by the list and the
// search so that both follow the same rule. They are meant to be appended after an existing
// condition, hence the AND put before a state's text; a state without a condition adds nothing.
QString TfrmManutencaoProcessos::CondicoesDoEstado(bool comPeriodo) const
{
    const TEstadoProcesso e = Estado();
    QString c = CondicaoEstado(e);
    if (!c.isEmpty())
        c = QStringLiteral("AND ") + c;
    if (!comPeriodo)
        return c;
    TDataPeriodo data = TDataPeriodo::Abertura;
    // The second radio button counts from Concluido on, which relies on the later states coming
    // after it in the enumeration. With it selected, Encerrado tests the closing date, Conferido
    // the date of the last conclusion, and Pendentes still the opening date.
    if (rgData->ItemIndex() == 1 && e >= TEstadoProcesso::Concluido)
        data = e == TEstadoProcesso::Encerrado ? TDataPeriodo::Encerramento : TDataPeriodo::UltimaConclusao;
    return c + QLatin1Char('\n') + CondicaoPeriodo(data, dtpInicio->Date(), dtpFim->Date());
}

// The one place where the list is filtered, reached from the filter controls, the look-ups and
// Execute. It saves the pending description, adjusts the period, collects the conditions, reads
// the list and shows its count. A failure is thrown on with the place put before its text, so
// callers from a signal need Proteger.
void TfrmManutencaoProcessos::cbFuncionarioChange()
{
    try {
        Preparar();
        SalvarDescricao(); // the filter reads again, and its read ends in a rollback
        const int indice = std::max(0, cbStatus->ItemIndex());
        LabelQuantidade->setText(QString::fromUtf8(Estados[indice].Contador));
        // nFiltro is the state of the last list read. The period is preset only when the state
        // changes, from 72 months ago to today; choosing another client under the same state keeps
        // the dates the operator typed.
        if (indice != nFiltro) {
            rgData->SetItemIndex(Estados[indice].DataLivre ? 1 : 0);
            rgData->setEnabled(Estados[indice].DataLivre);
            dtpInicio->setEnabled(true);
            dtpFim->setEnabled(true);
            dtpInicio->SetDate(QDate::currentDate().addMonths(-72));
            dtpFim->SetDate(QDate::currentDate());
        }
        // The list starts with a condition that is true for each row, so the parts after it can
        // begin with AND whether or not the ones between are empty.
        QStringList c{QStringLiteral(" (1=1)"), CondicoesDoEstado(true)};
        if (cbCriador->ItemIndex() > 0)
            c << QStringLiteral("AND pr.idCriador = ") + QString::number(cbCriador->GetCode().toString().toLongLong());
        if (const qint64 dono = CodigoFiltro(edtProprietario->text()); dono > 0)
            c << QStringLiteral("AND pr.idProprietario= ") + QString::number(dono);
        c << CondicoesClienteEModelo(edtPessoa->text(), edtProcessoBase->text());
        c << CondicaoTipo(FTipo);
        // nFiltro changes only after SQLAddWhere has returned. If the read throws, it still names
        // the state of the list before, and the next attempt sees the change of state again.
        FFiltro.Ler([&] {
            SQLAddWhere(*DM1->zqProcessos, c.join(QLatin1Char(' ')));
            nFiltro = indice;
        });
        // Reached only when the read succeeded, so FCondicoes matches the list on screen and not a
        // filter that failed.
        FCondicoes = c;
        DM1->FDConnection->Rollback(); // a read leaves nothing open
        // Filled with zeros to four places: 37 work items show as "0037".
        lQuantidade->setText(
            CompletarEsquerda(QString::number(DM1->zqProcessos->RecordCount()), QStringLiteral("0"), 4));
    } catch (const std::exception &e) {
        throw std::runtime_error("frmManuntencaoProcessos.Filtrar" + std::string(e.what()));
    }
}

// The id of the list's current row, or 0 when the query is closed or empty. Callers take 0 as
// "nothing to act on", and reading the field without this test would have no row to read from.
qint64 TfrmManutencaoProcessos::ProcessoAtual() const
{
    data::Query *q = DM1->zqProcessos;
    if (!q->Active() || q->IsEmpty())
        return 0;
    return q->FieldByName(QStringLiteral("idProcesso"))->AsLargeInt();
}

// The same contract for the items: 0 stands for no current item. It tells nothing about which work
// item the row belongs to; ItensDoProcessoAtual checks that.
qint64 TfrmManutencaoProcessos::ItemAtual() const
{
    data::Query *q = DM1->zqProcessosItens;
    if (!q->Active() || q->IsEmpty())
        return 0;
    return q->FieldByName(QStringLiteral("idItem"))->AsLargeInt();
}

// Shows the rows an action has just added. The query may be closed, for example after an opening
// that failed, and is then opened instead.
void TfrmManutencaoProcessos::AtualizarHistorico()
{
    if (DM1->zqProcessosHistorico->Active())
        DM1->zqProcessosHistorico->Refresh();
    else
        DM1->zqProcessosHistorico->Open();
}

void TfrmManutencaoProcessos::AtualizarSeTodos()
{
    if (Estado() != TEstadoProcesso::Todos)
        return;
    try {
        DM1->zqProcessos->Refresh();
    } catch (const std::exception &) {
        // The list is read again on the next filter; the action itself is stored.
    }
}

void TfrmManutencaoProcessos::btnMarcarComoLidoClick(QObject *Sender)
{
    if (!PodeAgir(Sender))
        return;
    SalvarDescricao();
    const qint64 id = ProcessoAtual();
    if (id == 0)
        return;
    TAcoesProcesso(*DM1->FDConnection, IdOperadorLogado.toInt()).MarcarComoLido(id);
    AtualizarHistorico();
}

// Concludes the current item. ItensEmDia comes first: if the items on screen were those of another
// work item, the action stops, and the operator sees the right ones before choosing again.
void TfrmManutencaoProcessos::MarcarComoConcluido1Click(QObject *)
{
    const qint64 id = ProcessoAtual();
    if (id == 0 || !ItensEmDia())
        return;
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    // An empty text means that nothing speaks against it; otherwise it is the message for the
    // operator.
    QString recusa = acoes.VerificarConcluir(id);
    if (!recusa.isEmpty()) {
        // Not read yet (the one refusal): reading it first is the way out,
        // and an operator without that right is told which it is and who
        // grants it.
        if (const QString falta = FaltaDireitoForm(objectName(), btnMarcarComoLido->objectName()); !falta.isEmpty())
            recusa += QStringLiteral("\r\r") + falta;
        ExibirMensagem(recusa, Legenda(), ui::MbIconInformation);
        return;
    }
    // Read only now, because ItensEmDia may have opened the items again and moved the current row.
    // With no item, ConcluirItem is not called at all, and when it answers false nothing is
    // refreshed.
    const qint64 item = ItemAtual();
    if (item == 0 || !acoes.ConcluirItem(id, item))
        return;
    DM1->zqProcessosItens->Refresh();
    AtualizarHistorico();
}

// Reopens the current item after a question. Both ids are read after ItensEmDia, whose save can
// reload the items; read earlier, the item's id could be that of a row no longer shown.
void TfrmManutencaoProcessos::Reabrir1Click(QObject *)
{
    if (!ItensEmDia())
        return;
    const qint64 id = ProcessoAtual();
    const qint64 item = ItemAtual();
    if (id == 0 || item == 0)
        return;
    if (ExibirMensagem(QStringLiteral("Deseja reabrir o Item?"), Legenda(), ui::MbYesNo | ui::MbIconQuestion) !=
        ui::IdYes)
        return;
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    acoes.Dono = btnReabrir;
    if (!acoes.ReabrirItem(id, item))
        return;
    DM1->zqProcessosItens->Refresh();
    AtualizarHistorico();
    // Reopening an item can change the state of its work item, so the list is refreshed as well,
    // after the items and the history.
    AtualizarSeTodos();
}

// Common end of the checks before conferring, auditing and closing. A refusal is shown and answers
// false without asking; an empty one leads to the question, and only "Yes" answers true. The check
// has run by then, as the caller passes its result.
bool TfrmManutencaoProcessos::Confirmar(const QString &recusa, const QString &pergunta)
{
    if (!recusa.isEmpty()) {
        ExibirMensagem(recusa, Legenda(), ui::MbIconInformation);
        return false;
    }
    return ExibirMensagem(pergunta, Legenda(), ui::MbYesNo | ui::MbIconQuestion) == ui::IdYes;
}

// Confers the current work item: right, description, check, question, action, in that order. The
// description is stored before the check so that the check sees what was typed. The id can be
// taken earlier, as the save reloads the items but not the list.
void TfrmManutencaoProcessos::btnConferirClick(QObject *Sender)
{
    const qint64 id = ProcessoAtual();
    if (id == 0 || !PodeAgir(Sender))
        return;
    SalvarDescricao();
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    if (!Confirmar(acoes.VerificarConferir(id), QStringLiteral("Deseja conferir o processo?")))
        return;
    if (acoes.Conferir(id))
        AtualizarSeTodos();
    // Also reached when Conferir answered false, so the history shows what is stored now; a
    // refusal or a "No" returned earlier.
    AtualizarHistorico();
}

// Takes the same steps as btnConferirClick, with the check and the action of the audit.
void TfrmManutencaoProcessos::btnAuditarClick(QObject *Sender)
{
    const qint64 id = ProcessoAtual();
    if (id == 0 || !PodeAgir(Sender))
        return;
    SalvarDescricao();
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    if (!Confirmar(acoes.VerificarAuditar(id), QStringLiteral("Deseja auditar o processo?")))
        return;
    if (acoes.Auditar(id))
        AtualizarSeTodos();
    AtualizarHistorico();
}

void TfrmManutencaoProcessos::btnEncerrarClick(QObject *Sender)
{
    const qint64 id = ProcessoAtual();
    if (id == 0 || !PodeAgir(Sender))
        return;
    SalvarDescricao();
    TAcoesProcesso acoes(*DM1->FDConnection, IdOperadorLogado.toInt());
    // The row is certain to exist here: an id other than 0 means that the query is open and not
    // empty.
    const int tipo = int(DM1->zqProcessos->FieldByName(QStringLiteral("tipoProcesso"))->AsInteger());
    if (!Confirmar(acoes.VerificarEncerrar(id, tipo), QStringLiteral("Deseja encerrar o processo?")))
        return;
    if (acoes.Encerrar(id)) {
        // The failure is held back on purpose: an error shown now would look as if the closing
        // itself had failed.
        try {
            DM1->zqProcessos->Refresh();
        } catch (const std::exception &) {
            // The closing is stored; the list shows it at the next filter.
        }
    }
    AtualizarHistorico();
}

// The description is saved first because the dialog writes and commits on the same connection. The
// history is read again however the dialog ended: a note whose commit answer was lost may be
// stored although the operator then cancelled.
void TfrmManutencaoProcessos::btnInserirNoHistoricoClick(QObject *)
{
    SalvarDescricao();
    const qint64 id = ProcessoAtual();
    if (id == 0)
        return;
    TfrmInserirNoHistorico dlg(this, *DM1->FDConnection, id);
    dlg.exec();
    AtualizarHistorico();
}

// Searches within the form's state, period, kind and owner, and moves the list to the row picked.
// The list's own SQL becomes a subquery: its first four lines must hold the whole SELECT and FROM,
// with the WHERE after them, and must supply the columns named outside, such as dtHrAbertura,
// FimDoPrazo and idProcesso. Changing the line breaks of that query in DM1 breaks this one.
void TfrmManutencaoProcessos::BtnLocalizarClick(QObject *)
{
    SalvarDescricao();
    QStringList sql{QStringLiteral("SELECT pr.dtHrAbertura AS Abertura, pr.FimDoPrazo AS \"Fim Do Prazo\", "
                                   "pr.dtHrEncerramento AS Encerramento, pr.NomeCliente, pr.descricao AS "
                                   "\"Descrição\", pr.Setor, pr.Proprietario, pr.Criador, pr.idProcesso AS ID"),
                    QStringLiteral("FROM (") + DM1->zqProcessos->SQL().mid(0, 4).join(QLatin1Char('\n')) +
                        QStringLiteral("\nWHERE (1=1) ") + CondicoesDoEstado(true) + QLatin1Char(' ') +
                        CondicaoTipo(FTipo)};
    // Must come before the next append: sql.last() is still the inner query here, and pr is its
    // own alias for the table. After ") pr" is added, the condition would land outside the
    // parentheses.
    if (const qint64 dono = CodigoFiltro(edtProprietario->text()); dono > 0)
        sql.last() += QStringLiteral(" AND pr.idProprietario= ") + QString::number(dono);
    sql << QStringLiteral(") pr")
        << QStringLiteral("WHERE (pr.dtHrAbertura LIKE \"%%\" OR pr.FimDoPrazo LIKE \"%%\" OR pr.dtHrEncerramento "
                          "LIKE \"%%\" OR pr.NomeCliente LIKE \"%%\" OR pr.descricao LIKE \"%%\" OR pr.Setor LIKE "
                          "\"%%\" OR pr.Proprietario LIKE \"%%\" OR pr.Criador LIKE \"%%\" OR pr.idProcesso LIKE "
                          "\"%%\")")
        << QStringLiteral("ORDER BY pr.idProcesso");
    const auto linha = ListaAuxiliar(QStringLiteral("Busca"), sql);
    // Before the test of the result, so that a cancelled search leaves no transaction open either.
    DM1->FDConnection->Rollback();
    if (!linha)
        return;
    // "ID" is the alias given to idProcesso in the SELECT above; the two must be renamed together.
    // A row the list does not contain leaves nothing to move to.
    DM1->zqProcessos->Locate(QStringLiteral("idProcesso"), linha->value(QStringLiteral("ID")));
}

// Setting the edit's text starts no filter by itself, hence the call after it. A cancelled look-up
// returns first and leaves both the text and the list as they were.
void TfrmManutencaoProcessos::btnProprietarioClick()
{
    const auto linha = ListaAuxiliar(QStringLiteral("Lista auxiliar de Operadores"), SqlOperadores(true));
    if (!linha)
        return;
    edtProprietario->setText(TextoFiltro(*linha, QStringLiteral("Operador")));
    cbFuncionarioChange();
}

// EscolherCliente writes the choice into the edit and answers whether there was one; without a
// choice the list is not read again.
void TfrmManutencaoProcessos::btnPessoaClick()
{
    if (EscolherCliente(ListaAuxiliar, edtPessoa))
        cbFuncionarioChange();
}

void TfrmManutencaoProcessos::btnProcessoBaseClick()
{
    if (EscolherModelo(ListaAuxiliar, edtProcessoBase, FTipo))
        cbFuncionarioChange();
}

// Hands over the file of the current history row. The description is stored first, since the
// Rollback at the end would undo whatever was still uncommitted on this connection.
void TfrmManutencaoProcessos::dbtArquivoClick()
{
    SalvarDescricao();
    data::Query *h = DM1->zqProcessosHistorico;
    if (!h->Active() || h->IsEmpty())
        return;
    BaixarArquivo(*DM1->FDConnection, h->FieldByName(QStringLiteral("idProcessoHistorico"))->AsLargeInt(), Legenda());
    DM1->FDConnection->Rollback();
}

// Stores a typed description in a transaction of its own and then makes sure that the items shown
// are those of the current work item. Called before whatever reads, rolls back or acts on the
// shared connection. With the items closed there is nothing to do, and with nothing in edit the
// second part still runs.
void TfrmManutencaoProcessos::SalvarDescricao()
{
    data::Query *q = DM1->zqProcessosItens;
    if (!q->Active())
        return;
    dbmDescricao->Link()->Commit(); // what is typed, also while the memo still has the focus
    if (q->Editing()) {
        // Made before Post, while the edit still holds what was typed, and declared outside the
        // try so that the handler can use it. The transaction is declared inside: its destructor
        // has run by the time the handler starts.
        TEdicaoGuardada guardada(*q);
        try {
            data::Transaction transacao(*DM1->FDConnection);
            q->Post();
            transacao.Commit();
        } catch (...) {
            // The text stays typed, over the item as stored now, for the next save.
            guardada.Recusar(Classe + QStringLiteral("SalvarDescricao"));
        }
    }
    // A description in edit kept the items from following the work items' grid.
    if (!ItensDoProcessoAtual()) {
        q->Close();
        q->Open();
        DM1->FDConnection->Rollback(); // a read leaves nothing open
    }
}

// Compares the work item the items were read for with the list's current row. Items read for 12
// while the list stands on 15 answer false. A closed query or one without the parameter answers
// true, as there is nothing to read again.
bool TfrmManutencaoProcessos::ItensDoProcessoAtual() const
{
    const data::Query *q = DM1->zqProcessosItens;
    const data::Param *p = q->FindParam(QStringLiteral("idProcesso"));
    return !q->Active() || !p || p->Value().toLongLong() == ProcessoAtual();
}

// Saves the description and tells whether the operator was looking at the right items. The answer
// must be taken before the save: SalvarDescricao reloads items left behind, and asked afterwards
// the answer would hide that the click was aimed at another work item's rows.
bool TfrmManutencaoProcessos::ItensEmDia()
{
    const bool emDia = ItensDoProcessoAtual();
    SalvarDescricao();
    return emDia;
}

// Two places can hold unsaved text: the query, once its row is in edit, and the memo, whose text
// has not yet reached the field. Testing one alone would miss the other.
bool TfrmManutencaoProcessos::DescricaoPendente() const
{
    return DM1->zqProcessosItens->Editing() || dbmDescricao->Link()->Modified();
}

// Tries to save and answers true when the row must not be left. Proteger keeps a failure from
// leaving the event filter; what shows the failure is that the query is still in edit.
bool TfrmManutencaoProcessos::SegurarDescricao()
{
    if (!DescricaoPendente())
        return false;
    Proteger([this] { SalvarDescricao(); });
    return DM1->zqProcessosItens->Editing();
}

// Guards the description while the operator moves about the grids, and decides when the memo may
// be typed in. Returning true swallows the event, so the grid does not change its row; other
// events go on to the base class.
bool TfrmManutencaoProcessos::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    const bool clique = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress;
    const auto naGrade = [watched](const TGradeDados *g) { return g && (watched == g || watched == g->viewport()); };
    if ((clique || t == QEvent::MouseButtonRelease) && (naGrade(dbgProcessos) || naGrade(dbgItens))) {
        // Moving to another row would post the description without its commit;
        // the release of a press held back moves nothing either.
        if (clique ? SegurarDescricao() : DM1->zqProcessosItens->Editing())
            return true;
    } else if (watched == dbmDescricao) {
        // Decided on entering the memo, not once for good, because the current rows change with
        // the filter and the grids. Without a work item or an item there is no row to take the
        // text.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)
            dbmDescricao->setReadOnly(ProcessoAtual() == 0 || ItemAtual() == 0);
        else if (event->type() == QEvent::FocusOut)
            // After the memo has written its text into the field.
            QTimer::singleShot(0, this, [this] { Proteger([this] { SalvarDescricao(); }); });
    }
    return TFormFilho::eventFilter(watched, event);
}

// Turns the form's keys into clicks on its buttons. While a memo has the focus they are left to
// it, or typing an "l" in the description would mark the work item as read.
bool TfrmManutencaoProcessos::FormKeyDown(QKeyEvent *Key)
{
    if (qobject_cast<TDBMemoEx *>(ControleAtivo()))
        return false;
    // Holds members, not buttons, so this one static table serves each window of the class; the
    // button is looked up in the current window below.
    static const QHash<int, QPushButton *TfrmManutencaoProcessos::*> teclas = {
        {Qt::Key_Escape, &TfrmManutencaoProcessos::btnSair},  {Qt::Key_L, &TfrmManutencaoProcessos::btnMarcarComoLido},
        {Qt::Key_F3, &TfrmManutencaoProcessos::BtnLocalizar}, {Qt::Key_F4, &TfrmManutencaoProcessos::btnEncerrar},
        {Qt::Key_F6, &TfrmManutencaoProcessos::btnConcluir},  {Qt::Key_F7, &TfrmManutencaoProcessos::btnReabrir},
        {Qt::Key_F8, &TfrmManutencaoProcessos::btnConferir},  {Qt::Key_F9, &TfrmManutencaoProcessos::btnAuditar}};
    const auto it = teclas.constFind(Key->key());
    // A key with a modifier is not the form's: Ctrl+L or Shift+F7 goes on to whoever else handles
    // it.
    if (it == teclas.cend() || Key->modifiers() != Qt::NoModifier)
        return false;
    QPushButton *b = this->*(it.value());
    // A hidden button is inert, its key too.
    if (b->isVisibleTo(this) && b->isEnabled())
        Clicar(b);
    return true;
}

// Settles the pending description before the window goes. Stored, or with nothing pending, it may
// close; if the save fails, the operator chooses between leaving without the text and staying. The
// AbortError handler comes first so that a failure already reported is not shown again.
bool TfrmManutencaoProcessos::PodeFechar()
{
    if (!TFormFilho::PodeFechar())
        return false;
    if (!DescricaoPendente())
        return true;
    try {
        SalvarDescricao();
        return true;
    } catch (const data::AbortError &) {
        // Refused where it was typed, the operator already told.
    } catch (const std::exception &e) {
        MostrarErro(e, windowTitle());
    }
    // Left without it, the edit goes with the window (never to be stored
    // later by another); kept, the text waits for the next save.
    return SairSemSalvar(this);
}

// Gives back what the window borrowed: the menus' shortcuts and the state of DM1's queries, which
// outlive it. The details are closed before the list is unfiltered, so they do not follow it
// through that change. The base class comes last.
void TfrmManutencaoProcessos::FormClose()
{
    for (int i = 0; i < 3; ++i)
        if (auto *a = qobject_cast<QAction *>(FMenus[i].data()))
            a->setShortcut(AtalhosDosMenus[i]);
    // The description was stored, or given up, when the window agreed to go.
    // Each query is put back on its own, so one that fails leaves no other
    // open or filtered.
    Proteger([] { DM1->zqProcessosHistorico->Close(); });
    Proteger([] { DM1->zqProcessosItens->Close(); });
    Proteger([] { SQLRemoveWhere(*DM1->zqProcessos, false); });
    TFormFilho::FormClose();
}
