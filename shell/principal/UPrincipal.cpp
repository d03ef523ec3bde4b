/*
 * Builds the MDI main window and runs an operator's session from log-in to close. The constructor
 * makes the widgets, timers and access control; the first showing starts TimerInicio, which loads
 * the mail settings, calls Logoff and starts Timer1. Timer1 waits until the log-in window is gone,
 * then fills the log-in globals and runs the three reminders. Each reminder counts by SQL, asks
 * the operator and re-arms its timer; an empty IdOperadorLogado keeps it silent. Logging out
 * closes the children and goes back to the Timer1 wait. Closing the window asks first, then makes
 * the automatic backup.
 */
#include "UPrincipal.h"

#include "CadastroUsuarios.h"
#include "CategoryButtonsEx.h"
#include "ControleAcesso.h"
#include "MainMenuEx.h"
#include "ProgramFolder.h"
#include "Transaction.h"
#include "UAmbienteAtualizacao.h"
#include "UAtualizacao.h"
#include "UBackupRestore.h"
#include "UConexaoAuxiliar.h"
#include "UConfig.h"
#include "UDM1.h"
#include "UDireitosExtras.h"
#include "UEmpresaGlobal.h"
#include "UEmpresaInstalacao.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UServicosPrincipal.h"
#include "UVerificaResponsavel.h"
#include "UfchBase.h"
#include "UfrmConfiguracoesLivres.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TfrmPrincipal *frmPrincipal = nullptr;

namespace
{

// Text that is not wholly a number counts as 0: "12" gives 12, while "" and "12a" give 0. An empty
// IdOperadorLogado therefore becomes operator 0.
int ComoInteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.toInt(&ok);
    return ok ? v : 0;
}

// Holds the wait cursor for as long as the object lives. Qt stacks override cursors, so each set
// needs its own restore; the destructor gives it on early returns and exceptions too.
class CursorEspera
{
public:
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Builds one aggregate SELECT without GROUP BY, so it yields a single row with the columns
// Pendente and Novo, which ContarLembrete reads by those names. The fragments below are correlated
// subqueries on the alias pr and work only inside this FROM.
QStringList SQLLembrete(const QString &tipoProcesso, int idOperador)
{
    const QString h2 = QStringLiteral(
        "(SELECT COUNT(*) FROM processos_historico AS h WHERE h.idProcesso = pr.idProcesso AND h.status = 2)");
    const QString h3 =
        QStringLiteral("   AND (SELECT COUNT(*) FROM processos_historico AS h WHERE h.idProcesso = pr.idProcesso AND "
                       "h.status = 3) = 0");
    // The earliest deadline among the items not yet concluded. With no such item MIN gives NULL,
    // and neither comparison with CURDATE() is then true.
    const QString prazo = QStringLiteral(
        "(SELECT MIN(i.dtPrazo) FROM processos_itens AS i WHERE i.idProcesso = pr.idProcesso AND i.conclusao IS NULL)");
    const QString id = QString::number(idOperador);
    // AND binds tighter than OR: Pendente takes a process with more than one status 2 entry and no
    // status 3, or any with an overdue item; Novo takes one with neither status, or with its
    // earliest deadline today or later. A process with exactly one status 2 entry and no open item
    // fails both 1 > 1 and 1 = 0 and is in neither sum. COALESCE turns the NULL of a SUM without
    // rows into 0.
    QStringList sql{QStringLiteral("SELECT"),
                    QStringLiteral("  COALESCE(SUM(") + h2 + QStringLiteral(" > 1"),
                    h3,
                    QStringLiteral("    OR ") + prazo + QStringLiteral(" < CURDATE()), 0) AS Pendente,"),
                    QStringLiteral("  COALESCE(SUM(") + h2 + QStringLiteral(" = 0"),
                    h3,
                    QStringLiteral("    OR ") + prazo + QStringLiteral(" >= CURDATE()), 0) AS Novo"),
                    QStringLiteral("FROM processos pr")};
    if (tipoProcesso != QLatin1String("0")) {
        // The kind passes through ComoInteiro and the operator is an int, so only numbers are
        // joined into the SQL text.
        sql << QStringLiteral("WHERE pr.idProprietario = ") + id
            << QStringLiteral("  AND pr.tipoProcesso = ") + QString::number(ComoInteiro(tipoProcesso));
    } else {
        // Kind 0 narrows the rows before they are summed: no status 2 and no status 3 entry, or an
        // overdue item, and in both cases at least one status 1 entry. A process with two status 2
        // entries and nothing overdue is left out here, though the other kinds would count it as
        // Pendente. The outer parentheses keep the OR from escaping the owner and kind conditions.
        sql << QStringLiteral("WHERE") << QStringLiteral("  (") << QStringLiteral("    (") << QStringLiteral("      (")
            << QStringLiteral("        SELECT COUNT(*)") << QStringLiteral("        FROM processos_historico AS h")
            << QStringLiteral("        WHERE h.idProcesso = pr.idProcesso AND h.status = 2) = 0")
            << QStringLiteral("\t  AND (") << QStringLiteral("        SELECT COUNT(*)")
            << QStringLiteral("        FROM processos_historico AS h")
            << QStringLiteral("        WHERE h.idProcesso = pr.idProcesso AND h.status = 3) = 0")
            << QStringLiteral("    )") << QStringLiteral("    OR ") + prazo + QStringLiteral(" < CURDATE()")
            << QStringLiteral("  )")
            << QStringLiteral("  AND (SELECT COUNT(*) FROM processos_historico AS h WHERE h.idProcesso = "
                              "pr.idProcesso AND h.status = 1) > 0")
            << QStringLiteral("  AND pr.idProprietario = ") + id << QStringLiteral("  AND pr.tipoProcesso = 0");
    }
    return sql;
}

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    // Set before anything else is built, so code called during construction can already reach the
    // window through the global.
    frmPrincipal = this;
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Larvanto"));
    setMinimumSize(812, 612);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(13);
    setFont(fonte);

    Area = new QMdiArea(this);
    Area->setObjectName(QStringLiteral("Area"));
    Area->setBackground(QColor(0xE8, 0xEC, 0xF0));
    CategoryButtonsEx = new TCategoryButtonsEx(this);
    CategoryButtonsEx->setObjectName(QStringLiteral("CategoryButtonsEx"));
    // Wide enough for two buttons a row, their captions wrapped (never cut);
    // on a short screen the bar scrolls.
    auto *rolagemLateral = new QScrollArea(this);
    rolagemLateral->setObjectName(QStringLiteral("RolagemLateral"));
    rolagemLateral->setFrameShape(QFrame::NoFrame);
    rolagemLateral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagemLateral->setWidgetResizable(true);
    rolagemLateral->setFixedWidth(180);
    // The scroll area takes ownership of the button bar and, being resizable, fits it to the fixed
    // width of 180.
    rolagemLateral->setWidget(CategoryButtonsEx);
    imgWhats = new QPushButton(QStringLiteral("Suporte\nWhatsApp"), this);
    imgWhats->setObjectName(QStringLiteral("imgWhats"));
    imgWhats->setFlat(true);
    imgWhats->setFixedHeight(63);
    imgWhats->setCursor(Qt::PointingHandCursor);
    imgWhats->setStyleSheet(QStringLiteral("background:#25D366;color:white;border-radius:6px;font-weight:bold;"));
    connect(imgWhats, &QPushButton::clicked, this, &TfrmPrincipal::imgWhatsClick);
    auto *lateral = new QVBoxLayout;
    lateral->setContentsMargins(0, 0, 0, 0);
    lateral->addWidget(rolagemLateral, 1);
    lateral->addWidget(imgWhats);
    auto *central = new QWidget(this);
    auto *h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addLayout(lateral);
    h->addWidget(Area, 1);
    setCentralWidget(central);
    // Ctrl+F4, the child window's close key of other desktop programs, and
    // Ctrl+W close the active child as its close button does, where it has
    // one: a window without (a record, the settings) leaves only by its own
    // buttons, as the child window's own menu treats it. A key that menu
    // already holds on this platform stays with it: one key, one action.
    const QList<QKeySequence> doSistema = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence &tecla : {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)})
        if (!doSistema.contains(tecla))
            connect(new QShortcut(tecla, this), &QShortcut::activated, this, [this] {
                // There may be no active child, hence the null test. close() sends the child its
                // close event, so a form that refuses to close stays open.
                QMdiSubWindow *janela = Area->activeSubWindow();
                if (janela && !janela->windowFlags().testFlag(Qt::FramelessWindowHint) &&
                    janela->windowFlags().testFlag(Qt::WindowCloseButtonHint))
                    janela->close();
            });

    MainMenu = new TMainMenuEx(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    setMenuBar(MainMenu);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    // The order of the widths fixes the panel indexes used elsewhere: 0 is the office, 1 the
    // operator, 2 the release stage.
    for (int largura : {280, 150, 140, 330}) {
        auto *p = new QLabel(StatusBar1);
        // At least its width and as wide as its text: a long operator's or
        // office's name is shown whole, not cut against the next panel.
        p->setMinimumWidth(largura);
        StatusBar1->addWidget(p);
        Paineis << p;
    }
    Paineis[0]->setText(QStringLiteral("Empresa"));
    Paineis[1]->setText(QStringLiteral("usuario"));
    // The release stage, painted in the production green.
    Paineis[2]->setText(QStringLiteral("PRODUÇÃO"));
    Paineis[2]->setStyleSheet(QStringLiteral("color: rgb(28, 140, 31); font-weight: bold;"));

    auto timer = [this](const char *nome, int intervalo, bool ligado) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(nome));
        t->setInterval(intervalo);
        if (ligado)
            t->start();
        return t;
    };
    // Only showEvent starts this one, so the start sequence runs from the event loop once the
    // window is being shown, not inside the constructor.
    TimerInicio = timer("TimerInicio", 1, false);
    TimerInicio->setSingleShot(true);
    // Started after each Logoff; it looks once a second whether the log-in window has closed.
    Timer1 = timer("Timer1", 1000, false);
    // The three reminder timers run from construction. One that fires while nobody is logged in
    // stops itself and waits for Timer1Timer, which calls all three after the log-in.
    TimerProcessos = timer("TimerProcessos", 900000, true);
    TimerPendencias = timer("TimerPendencias", 900000, true);
    TimerObrigacoes = timer("TimerObrigacoes", 900000, true);
    // Qt does not support exceptions leaving a slot for the event loop, so each handler runs
    // inside a try and its error becomes a message.
    auto protegido = [this](QTimer *t, void (TfrmPrincipal::*h)()) {
        connect(t, &QTimer::timeout, this, [this, h] {
            try {
                (this->*h)();
            } catch (const std::exception &e) {
                ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
            }
        });
    };
    protegido(TimerInicio, &TfrmPrincipal::TimerInicioTimer);
    protegido(Timer1, &TfrmPrincipal::Timer1Timer);
    // An error of a reminder reaches the operator; the reminder has re-armed itself.
    auto lembrete = [this](QTimer *t, void (TfrmPrincipal::*h)(QTimer *)) {
        connect(t, &QTimer::timeout, this, [this, t, h] {
            try {
                (this->*h)(t);
            } catch (const std::exception &e) {
                ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
            }
        });
    };
    lembrete(TimerProcessos, &TfrmPrincipal::TimerProcessosTimer);
    lembrete(TimerPendencias, &TfrmPrincipal::TimerPendenciasTimer);
    lembrete(TimerObrigacoes, &TfrmPrincipal::TimerObrigacoesTimer);

    UserControl1 = new acesso::TUserControl(this);
    UserControl1->setObjectName(QStringLiteral("UserControl1"));
    UserControl1->ApplicationID = CodigoModulo;
    UserControl1->MaxLoginAttempts = 4;
    UserControl1->MinPasswordLength = 1;
    // Data for the first operator, set before TimerInicioTimer calls CriarUsuarioInicial. An unset
    // environment variable gives an empty string.
    UserControl1->InitialLogin = QStringLiteral("Suporte");
    UserControl1->InitialEmail = qEnvironmentVariable("ESCRITORIO_SUPORTE_EMAIL");
    UserControl1->InitialPassword = qEnvironmentVariable("ESCRITORIO_SUPORTE_SENHA");
    UserControl1->ExtraRights = DireitosExtras();
    UserControl1->Area = Area;
    if (DM1)
        UserControl1->SetConexao(*DM1->FDConnection);
    // A cancelled log-in takes the normal close, question included: FormCloseQuery lets the log-in
    // window alone stand open.
    connect(UserControl1, &acesso::TUserControl::LoginCancelado, this, [this] { close(); });
    // FSemPerguntar skips the automatic backup in FormClose as well as the question.
    connect(UserControl1, &acesso::TUserControl::TentativasEsgotadas, this, [this] {
        // The program ends at the last refused attempt, without the question.
        FSemPerguntar = true;
        // Without a replacement the close is posted to the event loop, so the access control
        // finishes emitting its signal before the window closes.
        if (Encerrar)
            Encerrar();
        else
            QTimer::singleShot(0, this, [this] { close(); });
    });

    // The access control's own form for operators, profiles and rights.
    RegistrarFormulario(TFormClass(QStringLiteral("TfrmCadastroUsuarios"),
                                   [uc = UserControl1] { return new acesso::TfrmCadastroUsuarios(uc); }));
    CriaMenu();
    UserControl1->SetMainMenu(MainMenu);
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Clears the global only while it still points here, so destroying an older window leaves a
    // newer one registered.
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
}

QAction *TfrmPrincipal::Acao(const QString &nome) const
{
    return FPorNome.value(nome);
}

void TfrmPrincipal::FormCreate()
{
    // Appends the version to the current title, so a second call would add it twice. The
    // application display name below takes the finished title.
    setWindowTitle(windowTitle() + QLatin1Char(' ') + GetVersaoArquivo(os::ProgramFile()));
    EstagioVersao = 2;
    QApplication::setApplicationDisplayName(windowTitle());
    if (DM1 && DM1->zqEmpresa) {
        // A new installation's office row comes from its settings, as the first user does.
        if (const QString erro = CriarEmpresaInstalacao(*DM1->FDConnection, EmpresaDaInstalacao()); !erro.isEmpty())
            ExibirMensagem(erro, QStringLiteral("Empresa"), ui::MbIconWarning);
        // Closes the query on every way out, also when Open or CopiarEmpresa throws. It is
        // declared before Open for that reason.
        struct Fechar {
            data::Query *q;
            ~Fechar() { q->Close(); }
        } fechar{DM1->zqEmpresa};
        DM1->zqEmpresa->Open();
        CopiarEmpresa(*DM1->zqEmpresa);
    }
    // The lambda reads Empresa when it is called, not now, so a CNPJ changed later is the one
    // used.
    AmbienteAtualizacao().CnpjEmpresa = [] { return Empresa.CNPJ; };
    AtualizaStatus(QStringLiteral("Criando: ") + windowTitle());
}

void TfrmPrincipal::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A window gets a show event each time it is shown again; the flag lets only the first one
    // begin the log-in sequence.
    if (!FIniciado) {
        FIniciado = true;
        TimerInicio->start();
    }
}

// Runs once, in a fixed order: first operator, mail settings, log-off, menus, Timer1, database
// update, background. A failure in the mail settings or the update is shown and does not stop the
// later steps.
void TfrmPrincipal::TimerInicioTimer()
{
    TimerInicio->stop();
    Paineis[0]->setText(Empresa.RazaoSocial);
    if (!UserControl1->CriarUsuarioInicial())
        ExibirMensagem(QStringLiteral("Não há usuários cadastrados.\rInforme a senha inicial do usuário Suporte nas "
                                      "configurações da instalação (ESCRITORIO_SUPORTE_SENHA)."),
                       windowTitle(), ui::MbIconWarning);
    // The mail settings first: the log-in window shows "Esqueci a senha" only
    // when the mails can go out. A setting that cannot be read is said and
    // the start goes on without the mails.
    try {
        ConfigurarEmail();
    } catch (const std::exception &e) {
        // ConfigurarEmail assigns Correio only at its end, so after an error the settings are
        // emptied here explicitly.
        UserControl1->Correio = acesso::TConfigCorreio();
        ExibirMensagem(QString::fromUtf8(e.what()), windowTitle(), ui::MbIconError);
    }
    UserControl1->Logoff();
    CriaBotoes();
    ControleMenu();
    // From here Timer1Timer takes over: it does the work that needs a known operator once the
    // log-in window has closed.
    Timer1->start();
    bMsgAtivaPro = false;
    bMsgAtivaPen = false;
    if (DM1) {
        CursorEspera cursor;
        try {
            // Automatic update of the database towards VersaoBDSistema, on the shared connection
            // and under the wait cursor.
            TAtualizador atualizador;
            atualizador.Conector = DM1->FDConnection;
            atualizador.VersaoBD = VersaoBDSistema;
            atualizador.Execute(TTipoAtualizador::Automatica);
        } catch (const std::exception &e) {
            ExibirMensagem(QString::fromUtf8(e.what()), QStringLiteral("Atualização"), ui::MbIconError);
        }
    }
    const QString fundo = os::ProgramFolder() + QStringLiteral("Imagens/fundo.bmp");
    if (QFile::exists(fundo)) {
        QPixmap p(fundo);
        // A missing or unreadable image keeps the plain colour set in the constructor.
        if (!p.isNull())
            Area->setBackground(p);
    }
    if (MDI)
        MDI->SetFormPai(this);
}

void TfrmPrincipal::Timer1Timer()
{
    // While the log-in window is open the timer keeps running and tries again a second later.
    if (FormAberto(QStringLiteral("TfrmLoginWindow")))
        return;
    // Stopped before the session is set up, so the work below is done once for each log-in, even
    // if a message lets further events through.
    Timer1->stop();
    const acesso::TUsuario &u = UserControl1->CurrentUser();
    IdOperadorLogado = QString::number(u.Id);
    NomeOperadorLogado = u.Nome;
    // An operator without a sector, or a failed lookup, gives the text "0" and not an empty one.
    IdSetorLogado = QString::number(GetSetorOperador(ComoInteiro(IdOperadorLogado)));
    Paineis[1]->setText(QStringLiteral(" Operador: ") + NomeOperadorLogado);
    CarregaTipoSetor();
    CriaBotoes();
    ControleMenu();
    // The reminders run at once instead of a full interval later, and this call also revives
    // timers that stopped while nobody was logged in.
    TimerObrigacoesTimer(TimerObrigacoes);
    TimerProcessosTimer(TimerProcessos);
    TimerPendenciasTimer(TimerPendencias);
}

bool TfrmPrincipal::FecharFormsDaSessao()
{
    // subWindowList returns a copy, so closing children does not disturb the loop. If a later
    // window refuses, those already closed stay closed and the session goes on with the rest.
    for (QMdiSubWindow *sub : Area->subWindowList()) {
        QWidget *w = sub->widget();
        if (!w || w == UserControl1->JanelaLogin())
            continue;
        // A window holding typed work asks first; its "Não" keeps the session.
        if (!sub->close())
            return false;
        // A form that only hid itself is released as the form opener does.
        if (!w->property("TMDILiberado").toBool() && MDI)
            MDI->ApagaForm(w);
    }
    return true;
}

void TfrmPrincipal::loginLogoutClick()
{
    // The next operator never sees, nor works in, the previous one's windows.
    if (!FecharFormsDaSessao())
        return;
    // Emptied before Logoff, so a reminder that fires from now on finds no operator and returns
    // without counting.
    IdOperadorLogado.clear();
    UserControl1->Logoff();
    CriaBotoes();
    ControleMenu();
    Paineis[0]->setText(Empresa.RazaoSocial);
    // Nobody is logged in: the bar names no one.
    Paineis[1]->clear();
    // The same wait as at the start: the next operator's data is loaded when the log-in window
    // closes.
    Timer1->start();
}

void TfrmPrincipal::ConfigurarEmail()
{
    // Without DM1 the default settings are assigned, which replaces whatever Correio held.
    acesso::TConfigCorreio c;
    if (DM1) {
        try {
            data::Connection &cx = *DM1->FDConnection;
            const QString g = QStringLiteral("Email");
            c.NomeRemetente =
                GetConfig(g, QStringLiteral("NomeRemetente"), QStringLiteral("Digite o Remetente"), cx).toString();
            c.EmailRemetente =
                GetConfig(g, QStringLiteral("EmailRemetente"), QStringLiteral("remetente@exemplo.com.br"), cx)
                    .toString();
            c.Usuario = GetConfig(g, QStringLiteral("UsuarioEmail"), QString(), cx).toString();
            c.Senha = TfrmConfiguracoesLivres::LerSenhaEmail(
                GetConfig(g, QStringLiteral("SenhaEmail"), QString(), cx).toString());
            // A port that is not a number falls back to 587: "465" gives 465, "abc" gives 587.
            bool ok = false;
            const int porta =
                GetConfig(g, QStringLiteral("PortaEmail"), QStringLiteral("587"), cx).toString().toInt(&ok);
            c.Porta = ok ? porta : 587;
            c.Servidor = GetConfig(g, QStringLiteral("ServidorSMTP"), QString(), cx).toString();
        } catch (const std::exception &e) {
            // Rethrown with the subject in front, so the caller's message tells which settings
            // failed. Correio keeps its former value, since the assignment below is not reached.
            throw std::runtime_error((QStringLiteral("Email") + QString::fromUtf8(e.what())).toStdString());
        }
    }
    UserControl1->Correio = c; // the mails go out only when all six values are present
}

// Answers 0 for no database, no sector and a failed query alike, so the caller needs no error
// handling and the log-in goes on.
int TfrmPrincipal::GetSetorOperador(int idOperador)
{
    if (!DM1)
        return 0;
    try {
        // The sector of lowest id, the one that decides the sector's kind too.
        const QVariant v = DM1->FDConnection->Scalar(
            QStringLiteral("SELECT\n idSetor\nFROM setores_por_operador\nWHERE idOperador = ") +
            QString::number(idOperador) + QStringLiteral("\nORDER BY idSetor"));
        return v.isValid() ? v.toInt() : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

TContagemLembrete TfrmPrincipal::ContarLembrete(const QString &tipoProcesso) const
{
    TContagemLembrete c;
    // A session of its own: a reminder that fires while a form works on the
    // shared connection neither commits nor rolls back that form's work.
    data::Connection &conexao = ConexaoAuxiliar();
    data::Transaction leitura(conexao); // a read leaves nothing open
    // The lines are joined with line breaks, which also separate the SQL words from one fragment
    // to the next.
    const data::Rows r =
        conexao.Query(SQLLembrete(tipoProcesso, ComoInteiro(IdOperadorLogado)).join(QLatin1Char('\n')));
    if (!r.IsEmpty()) {
        c.Pendente = r.Value(0, QStringLiteral("Pendente")).toInt();
        c.Novo = r.Value(0, QStringLiteral("Novo")).toInt();
    }
    return c;
}

void TfrmPrincipal::TimerObrigacoesTimer(QTimer *Sender)
{
    // Obligations and pending items share one guard, so while the question of either is open the
    // other asks nothing. Processes have their own.
    Lembrete(Sender, QStringLiteral("2"), bMsgAtivaPen);
}

void TfrmPrincipal::TimerPendenciasTimer(QTimer *Sender)
{
    Lembrete(Sender, QStringLiteral("1"), bMsgAtivaPen);
}

void TfrmPrincipal::TimerProcessosTimer(QTimer *Sender)
{
    Lembrete(Sender, QStringLiteral("0"), bMsgAtivaPro);
}

// Common body of the three reminders: stop the timer, count, ask, re-arm. The guard is a reference
// to the window's flag, so a call made while the question is still open sees it set.
void TfrmPrincipal::Lembrete(QTimer *timer, const QString &tipo, bool &guarda)
{
    // Stopped first, so the timer cannot fire again while a message is open.
    if (timer)
        timer->stop();
    if (IdOperadorLogado.isEmpty() || guarda || !DM1)
        return;
    const bool processos = tipo == QLatin1String("0");
    // The notices are marked read and committed on a session of their own.
    if (processos && ServicosPrincipal().ShowComunicados)
        ServicosPrincipal().ShowComunicados(ComoInteiro(IdOperadorLogado), NomeOperadorLogado);
    // Restarts the timer on each way out from here, zero counts and exceptions included, so the
    // full interval runs from the end of the question and not from its start.
    struct Rearmar {
        QTimer *t;
        ~Rearmar()
        {
            if (t)
                t->start();
        }
    } rearmar{timer};
    struct Guarda {
        bool &g;
        ~Guarda() { g = false; } // cleared on every way out, errors included
    };

    const TContagemLembrete c = ContarLembrete(tipo);
    // Obligations and pending items show this one total, while processes list the two counts
    // apart: Pendente 2 and Novo 3 read "5 obrigações" but "2 processos pendentes" and "3
    // processos novos".
    const int n = c.Novo + c.Pendente;
    QString msg = QStringLiteral("Você possui\r");
    QString legenda, pergunta, entrada;
    if (tipo == QLatin1String("2")) {
        legenda = QStringLiteral("Obrigações");
        pergunta = QStringLiteral("Deseja visualizar as obrigações?");
        if (n > 0)
            msg += QString::number(n) + QStringLiteral(" obrigações.\r");
    } else if (tipo == QLatin1String("1")) {
        legenda = QStringLiteral("Pendências");
        pergunta = QStringLiteral("Deseja visualizar as pendências?");
        if (n > 0)
            msg += QString::number(n) + QStringLiteral(" pendências.\r");
    } else {
        legenda = QStringLiteral("Processos");
        pergunta = QStringLiteral("Deseja visualizar os processos?");
        if (c.Pendente > 0)
            msg += QString::number(c.Pendente) + QStringLiteral(" processos pendentes.\r");
        if (c.Novo > 0)
            msg += QString::number(c.Novo) + QStringLiteral(" processos novos.\r");
    }
    if (processos ? (c.Pendente == 0 && c.Novo == 0) : n == 0)
        return;

    guarda = true;
    // Declared after rearmar and so destroyed before it: the guard is already clear when the timer
    // starts again.
    Guarda limpar{guarda};
    const int kind = ComoInteiro(tipo);
    QWidget *manutencao = Aberto(QStringLiteral("TfrmManutencaoProcessos"));
    // With the maintenance form closed, a yes opens it for this kind. With it open for the same
    // kind, a yes only refreshes its list, and for processes the question comes only for new ones:
    // Pendente 3 and Novo 0 ask nothing. Open for another kind, it is left alone.
    if (!manutencao) {
        if (ExibirMensagemTime(msg + pergunta, legenda, 1, nullptr, tmtPergunta, true, false, tpelNenhum) == ui::IdYes)
            EntradaManutencao(kind, 0);
    } else if (manutencao->property(PropriedadeTipoProcesso).toInt() == kind && (!processos || c.Novo > 0)) {
        // The maintenance form shows the kind it was opened with, whatever the menu chose since.
        if (processos)
            msg = QStringLiteral("Você possui\r") + QString::number(c.Novo) + QStringLiteral(" processos novos.\r");
        if (ExibirMensagem(msg + pergunta, legenda, ui::MbYesNo | ui::MbIconQuestion, true) == ui::IdYes &&
            DM1->zqProcessos->Active()) {
            data::Query *q = DM1->zqProcessos;
            // Refresh reads the rows again, so the current row is marked first and sought
            // afterwards. An empty set has no row to mark.
            const bool temLinhas = !q->IsEmpty();
            const data::Bookmark marca = temLinhas ? q->GetBookmark() : 0;
            q->Refresh();
            if (temLinhas) {
                try {
                    // The marked row may have left the result; then, or if the move throws, the
                    // cursor stays where Refresh put it.
                    if (q->BookmarkValid(marca))
                        q->GotoBookmark(marca);
                } catch (const std::exception &) {
                }
            }
        }
    }
}

// Children marked TMDILiberado have already been released and no longer count, though they may
// still be in the area's list.
int TfrmPrincipal::FilhasAbertas(bool contarLogin) const
{
    int n = 0;
    for (QMdiSubWindow *s : Area->subWindowList()) {
        QWidget *w = s->widget();
        if (!w || w->property("TMDILiberado").toBool())
            continue;
        if (!contarLogin && TMDI::NomeClasse(w) == QLatin1String("TfrmLoginWindow"))
            continue;
        ++n;
    }
    return n;
}

QWidget *TfrmPrincipal::Aberto(const QString &classe) const
{
    for (QMdiSubWindow *s : Area->subWindowList())
        if (QWidget *w = s->widget(); w && !w->property("TMDILiberado").toBool() && TMDI::NomeClasse(w) == classe)
            return w;
    return nullptr;
}

// The answer depends only on whether the form is open: without MDI it is not brought forward, yet
// the result is still true.
bool TfrmPrincipal::TrazerSeAberto(const QString &classe)
{
    QWidget *w = Aberto(classe);
    if (w && MDI)
        MDI->TrazerParaFrente(w);
    return w != nullptr;
}

bool TfrmPrincipal::FormAberto(const QString &classe) const
{
    return Aberto(classe) != nullptr;
}

bool TfrmPrincipal::FormCloseQuery()
{
    if (FSemPerguntar)
        return true;
    // Every window is closed by its own Sair, Salvar or Cancelar first: only
    // there does what was typed in it get its question.
    const int abertas = FilhasAbertas(true);
    // The log-in window alone does not block the close: it gives 1 with it and 0 without it, so
    // the question is asked. One record form gives 1 and 1 and is refused, as is a record form
    // beside the log-in window, with 2 and 1.
    if (abertas == 0 || (abertas == 1 && FilhasAbertas(false) == 0))
        return ExibirMensagem(QStringLiteral("Deseja encerrar a aplicação?"), TituloAplicacao(),
                              ui::MbYesNo | ui::MbIconQuestion, true) == ui::IdYes;
    ExibirMensagem(QStringLiteral("O sistema não pode ser encerrado.\rUma ou mais telas estão abertas."), windowTitle(),
                   ui::MbIconWarning);
    return false;
}

void TfrmPrincipal::FormClose()
{
    // Also the way out after the last refused log-in attempt, where FSemPerguntar is set.
    if (FSemPerguntar || !DM1 || !ConfigIni || !ConfigIni->BackupAutomatico())
        return;
    CursorEspera cursor;
    const QString banco = DM1->FDConnection->Param(QStringLiteral("Database"));
    // mkpath creates the folder when needed and succeeds when it already exists.
    QDir().mkpath(os::ProgramFolder() + QStringLiteral("Backup"));
    TBackup backup;
    backup.Conector = DM1->FDConnection;
    // The name is the database, "_autoBkp_", a blank and the day as yyyyMMdd, so a second close on
    // the same day uses the same path.
    backup.Local = os::ProgramFolder() + QStringLiteral("Backup/") + banco + QStringLiteral("_autoBkp_") +
                   QLatin1Char(' ') + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                   QStringLiteral(".sql");
    const bool feito = backup.Execute(false);
    // A failed dump is said first; a copy saved elsewhere is then all the more worth offering.
    if (!feito)
        ExibirMensagem(QStringLiteral("Não foi possível fazer o backup automático.\r") + backup.Mensage,
                       QStringLiteral("Backup"), ui::MbIconError);
    // The form saves a full copy anywhere: only for an operator with that right.
    if (!FAcaoBackup || !UserControl1->TemDireito(FAcaoBackup->objectName()))
        return;
    // Stays empty when the date cannot be read; an empty text never equals today's date, so the
    // form is offered.
    QString ultimo;
    try {
        data::Connection &c = ConexaoAuxiliar();
        data::Transaction leitura(c); // a read leaves nothing open
        ultimo = GetConfig(QStringLiteral("Backup"), QStringLiteral("data"), QString(), c).toString();
    } catch (const std::exception &) {
        // an unread date offers the form, as a missing one does
    }
    // The stored date is compared as text, so it has to be in the dd/MM/yyyy form. After a failed
    // dump the form is offered even when that date is today.
    if (!feito || ultimo != QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))) {
        const auto &dialogos = ServicosPrincipal().Dialogos;
        // The dialog is looked up by class name; when none is registered the close simply goes on.
        if (auto it = dialogos.constFind(QStringLiteral("TfrmBackup")); it != dialogos.cend())
            it.value()(this);
    }
}

void TfrmPrincipal::closeEvent(QCloseEvent *e)
{
    // Ignoring the event keeps the window open. The backup runs before the event is accepted,
    // while the window and the connection still exist.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}
