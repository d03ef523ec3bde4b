/*
 * Drives a TUserControl against a real database and checks who gets in, what the rights open, and
 * what is stored. A test starts on emptied tables, puts in rows with Usuario, Direito and
 * DireitoExtra or saves through Gravar, and then calls the TUserControl of a Janela or clicks its
 * real windows. Outcomes are read from return values, signal counts, widget state and SQL;
 * OutraSessao() is used where the row must be seen from outside the session that wrote it. The
 * later tests add a local mail server and a bridge that cuts the database link at COMMIT.
 */
#include "ControleAcesso.h"
#include "BancoAcesso.h"
#include "CadastroUsuarios.h"
#include "CorteNoCommit.h"
#include "JanelaLogin.h"
#include "ScriptedPrompts.h"
#include "Senhas.h"
#include "TrocaSenha.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace acessoteste;

namespace
{

// A user or profile saved with its rights as the operators' window saves it;
// its id.
int Gravar(acesso::TUserControl &uc, const acesso::TUsuario &u, const QString &temporaria = {},
           const QSet<QString> &menus = {}, const QSet<QString> &extras = {})
{
    // The fifth value marks a new record: Id 0 gives true, Id 7 gives false. The two sets are
    // passed as they come, so a caller that leaves them out saves empty ones.
    acesso::TCadastroUsuario r{u, temporaria, menus, extras, u.Id <= 0, {}};
    QObject janela;
    QString recusa;
    // An ASSERT cannot stand in a function that returns a value, so a refused save is recorded
    // with its text and the caller goes on with the id that r holds.
    EXPECT_TRUE(uc.GravarCadastro(r, &janela, QStringLiteral("registro %1").arg(u.Id), &recusa))
        << recusa.toStdString();
    // The id is taken from r, which GravarCadastro fills in; u is const and still has the old one,
    // so callers that save again must keep this result.
    return r.Usuario.Id;
}

// A user as stored.
acesso::TUsuario Lido(const acesso::TUserControl &uc, int id)
{
    for (const acesso::TUsuario &u : uc.Usuarios(false))
        if (u.Id == id)
            return u;
    // A missing id fails the test but does not stop it: the caller receives a default user.
    ADD_FAILURE() << "no user " << id;
    return {};
}

// A main window with a menu of four actions, one of them for a form this
// build does not have.
struct Janela {
    QMainWindow w;
    QMdiArea *area = new QMdiArea;
    QMenuBar *menu = new QMenuBar;
    QAction *A, *B, *C, *D;
    QMenu *cadastro = nullptr, *relatorios = nullptr;
    // Declared last so that it is destroyed first, while the menu and the area it was given still
    // exist; w deletes those two afterwards.
    acesso::TUserControl uc;

    Janela()
    {
        // The window takes ownership of the area and the menu bar here, so neither is deleted by
        // hand.
        w.setCentralWidget(area);
        w.setMenuBar(menu);
        QMenu *m = menu->addMenu(QStringLiteral("Cadastro"));
        cadastro = m;
        A = m->addAction(QStringLiteral("A"));
        // The object name is what a right is stored under (actA), while the text (A) is what
        // Habilitadas() puts together. A new action needs both.
        A->setObjectName(QStringLiteral("actA"));
        QMenu *sub = m->addMenu(QStringLiteral("Relatórios"));
        relatorios = sub;
        B = sub->addAction(QStringLiteral("B"));
        B->setObjectName(QStringLiteral("actB"));
        C = m->addAction(QStringLiteral("C"));
        C->setObjectName(QStringLiteral("actC"));
        D = m->addAction(QStringLiteral("D"));
        D->setObjectName(QStringLiteral("actD"));
        // Keeps D closed whatever the rights say: even the master user below is expected to have
        // "ABC" and not "ABCD".
        D->setProperty(acesso::PropriedadeIndisponivel, true);
        // Nobody is logged off here. Tests that need the closed menu or the log-in window call
        // uc.Logoff() themselves, which brings up both.
        uc.SetConexao(Banco());
        uc.SetMainMenu(menu);
        uc.Area = area;
        // The first two texts are the object names of the form and of the button; DireitosExtrasDe
        // gives such a pair back as "lstPessoas/BtnAdd". Buttons not listed here are outside the
        // control of rights.
        uc.ExtraRights = {{QStringLiteral("lstPessoas"), QStringLiteral("BtnAdd"), QStringLiteral("Adicionar"), {}},
                          {QStringLiteral("lstPessoas"), QStringLiteral("BtnOk"), QStringLiteral("Salvar"), {}}};
    }
    // The texts of the enabled actions in the fixed order A, B, C, D, so that one comparison
    // covers both what is open and what is closed: A and B open give "AB", none gives an empty
    // text.
    QString Habilitadas() const
    {
        QString s;
        for (QAction *a : {A, B, C, D})
            if (a->isEnabled())
                s += a->text();
        return s;
    }
    // The menu headers open: C(adastro), R(elatórios).
    QString Cabecalhos() const
    {
        return QString(cadastro->menuAction()->isEnabled() ? "C" : "") +
               (relatorios->menuAction()->isEnabled() ? "R" : "");
    }
    QList<QMdiSubWindow *> Filhas() const { return area->subWindowList(); }
};

// The database outlives each test, so rows committed by one would be counted by the next without
// Limpar(). The unnamed namespaces reopened below are the same one, which is why their tests can
// use this fixture.
class ControleAcesso : public ::testing::Test
{
protected:
    void SetUp() override { Limpar(); }
};

TEST_F(ControleAcesso, DireitosDoUsuarioSomamOsDoPerfilEMasterTemTodos)
{
    const int perfil = Usuario(QStringLiteral("Fiscal"), {}, 0, false, true, true);
    // The rights are split so that their source shows: actB and BtnOk come only from the profile,
    // actA only from the user. Ana must then end with "AB" and the save button, and Bia, without a
    // profile, with "A".
    Direito(perfil, QStringLiteral("actB"));
    DireitoExtra(perfil, QStringLiteral("lstPessoas"), QStringLiteral("BtnOk"));
    const int comPerfil = Usuario(QStringLiteral("ana"), QStringLiteral("a1"), perfil);
    Direito(comPerfil, QStringLiteral("actA"));
    const int semPerfil = Usuario(QStringLiteral("bia"), QStringLiteral("b1"));
    Direito(semPerfil, QStringLiteral("actA"));
    Direito(semPerfil, QStringLiteral("actD")); // a right to a missing form enables nothing
    // No right of his own, and a profile that gives only actB and BtnOk: actA, actC and BtnAdd can
    // reach him only through the master flag.
    Usuario(QStringLiteral("chefe"), QStringLiteral("c1"), perfil, true);
    Usuario(QStringLiteral("Fiscal"), QStringLiteral("f1")); // a user named like the profile has none of its rights

    // A header is open only while an entry under it is.
    struct Caso {
        // The expected Habilitadas() and Cabecalhos() after the log-in; salvar is the expected
        // state of BtnOk and adicionar that of BtnAdd. Bia's "C" lacks the R because B, the one
        // entry under Relatórios, is closed to her.
        const char *login, *senha, *acoes, *cabecalhos;
        bool salvar, adicionar;
    } casos[] = {
        {"ana", "a1", "AB", "CR", true, false},
        {"bia", "b1", "A", "C", false, false},
        {"chefe", "c1", "ABC", "CR", true, true},
        {"Fiscal", "f1", "", "", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.login);
        Janela j;
        // Starts from a menu checked to be fully closed, so the letters found after Login were
        // opened by it and are not the initial state of the actions.
        j.uc.Logoff();
        EXPECT_EQ(j.Habilitadas(), QString());
        EXPECT_EQ(j.Cabecalhos(), QString());
        ASSERT_EQ(j.uc.Login(QLatin1String(c.login), QLatin1String(c.senha)), acesso::TResultadoLogin::Ok);
        EXPECT_EQ(j.Habilitadas(), QLatin1String(c.acoes));
        EXPECT_EQ(j.Cabecalhos(), QLatin1String(c.cabecalhos));

        QWidget form;
        // Rights to buttons are looked up by the form's object name, so it has to be the one
        // declared in ExtraRights. The buttons are found as children of the form, which also
        // deletes them.
        form.setObjectName(QStringLiteral("lstPessoas"));
        auto *ok = new QPushButton(&form);
        ok->setObjectName(QStringLiteral("BtnOk"));
        auto *add = new QPushButton(&form);
        add->setObjectName(QStringLiteral("BtnAdd"));
        auto *livre = new QPushButton(&form);
        livre->setObjectName(QStringLiteral("BtnSair"));
        j.uc.AplicarDireitos(&form);
        EXPECT_EQ(ok->isEnabled(), c.salvar);
        EXPECT_EQ(add->isEnabled(), c.adicionar);
        EXPECT_TRUE(livre->isEnabled()); // not declared: left alone
    }
}

TEST_F(ControleAcesso, QuartaTentativaErradaEncerraEAsAnterioresAvisam)
{
    Usuario(QStringLiteral("ana"), QStringLiteral("certa"));
    Janela j;
    j.uc.Logoff();
    auto *login = qobject_cast<acesso::TfrmLoginWindow *>(j.uc.JanelaLogin());
    ASSERT_TRUE(login);
    // The spies have to exist before the clicks, since they count only what is emitted after they
    // are attached.
    QSignalSpy esgotadas(&j.uc, &acesso::TUserControl::TentativasEsgotadas);
    QSignalSpy efetuado(&j.uc, &acesso::TUserControl::LoginEfetuado);
    {
        testsupport::ScriptedPrompts p;
        p.ExpectMessage(QStringLiteral("Tentativa 1 de 4"))
            .ExpectMessage(QStringLiteral("Tentativa 2 de 4"))
            .ExpectMessage(QStringLiteral("Tentativa 3 de 4"))
            .ExpectMessage(QStringLiteral("Número máximo de tentativas"));
        // Each one is near the right password in some way: another case, empty, a space at the
        // end. All four must count as failures, so the comparison ignores neither case nor spaces,
        // and an empty password uses up an attempt too.
        for (const char *senha : {"x", "CERTA", "", "certa "}) {
            login->EditUsuario->setText(QStringLiteral("ana"));
            login->EditSenha->setText(QLatin1String(senha));
            login->btOK->click();
        }
    }
    // The signal comes once, at the fourth failure, and not for each of the three warnings before
    // it.
    EXPECT_EQ(esgotadas.count(), 1);
    EXPECT_EQ(efetuado.count(), 0);
    EXPECT_FALSE(j.uc.Logado());
    // The failures reach the audit log.
    EXPECT_EQ(Banco().Scalar(QStringLiteral("SELECT NIVEL FROM logs")).toInt(), 2);

    // Three failures and then the right password log in and reset the count.
    Janela k;
    // A second TUserControl has its own count: the four failures on j do not keep Ana out here. An
    // unknown name gives the same Invalido as a wrong password, so the answer does not tell
    // whether the user exists.
    k.uc.Logoff();
    EXPECT_EQ(k.uc.Login(QStringLiteral("ana"), QStringLiteral("x")), acesso::TResultadoLogin::Invalido);
    EXPECT_EQ(k.uc.Login(QStringLiteral("ninguem"), QStringLiteral("x")), acesso::TResultadoLogin::Invalido);
    EXPECT_EQ(k.uc.Login(QStringLiteral("ana"), QStringLiteral("y")), acesso::TResultadoLogin::Invalido);
    EXPECT_EQ(k.uc.Login(QStringLiteral("ana"), QStringLiteral("certa")), acesso::TResultadoLogin::Ok);
    EXPECT_EQ(k.uc.Tentativas(), 0);
}

TEST_F(ControleAcesso, LoginPelaJanelaFechaAJanelaELogoffAReabre)
{
    const int id = Usuario(QStringLiteral("ana"), QStringLiteral("a1"));
    Direito(id, QStringLiteral("actA"));
    Janela j;
    j.uc.Logoff();
    // Logoff opens the log-in window as the only child of the area; the log-in must then leave the
    // area empty.
    ASSERT_EQ(j.Filhas().size(), 1);
    EXPECT_EQ(j.Filhas()[0]->widget()->property("TMDIClasse").toString(), QStringLiteral("TfrmLoginWindow"));
    auto *login = qobject_cast<acesso::TfrmLoginWindow *>(j.uc.JanelaLogin());
    QSignalSpy efetuado(&j.uc, &acesso::TUserControl::LoginEfetuado);
    login->EditUsuario->setText(QStringLiteral("ana"));
    login->EditSenha->setText(QStringLiteral("a1"));
    login->btOK->click();
    EXPECT_EQ(efetuado.count(), 1);
    EXPECT_TRUE(j.Filhas().isEmpty());
    EXPECT_EQ(j.Habilitadas(), QStringLiteral("A"));
    data::Connection &c = Banco();
    // The session row is looked up by user and by IdLogin together, so a row left by another
    // log-in of the same user would not satisfy it.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_logados WHERE idOperador = %1 AND idLogin = %2")
                           .arg(id)
                           .arg(c.Quote(j.uc.IdLogin())))
                  .toInt(),
              1);

    j.uc.Logoff();
    EXPECT_EQ(j.Habilitadas(), QString());
    EXPECT_FALSE(j.uc.Logado());
    // Counts the whole table, which works because Limpar() emptied it and only this test has
    // logged anyone in.
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_logados")).toInt(), 0);
    ASSERT_EQ(j.Filhas().size(), 1);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT MSG FROM logs WHERE IDUSER = %1").arg(id)).toString(),
              QStringLiteral("Logoff"));

    // "Sair" and the window's own close ask the program to end; the window stays.
    QSignalSpy cancelado(&j.uc, &acesso::TUserControl::LoginCancelado);
    // The window is asked for again because the one in login left the area when Ana got in. The
    // button and the close each emit LoginCancelado once, hence the count of 2, and the child must
    // survive both.
    qobject_cast<acesso::TfrmLoginWindow *>(j.uc.JanelaLogin())->BtCancela->click();
    j.Filhas()[0]->close();
    EXPECT_EQ(cancelado.count(), 2);
    EXPECT_EQ(j.Filhas().size(), 1);
}

TEST_F(ControleAcesso, InativoNaoEntraESenhaSoComoHash)
{
    Usuario(QStringLiteral("ex"), QStringLiteral("e1"), 0, false, false);
    Janela j;
    j.uc.Logoff();
    // The password is the right one, so the refusal comes from the status alone and has a result
    // of its own, apart from Invalido.
    EXPECT_EQ(j.uc.Login(QStringLiteral("ex"), QStringLiteral("e1")), acesso::TResultadoLogin::Inativo);
    EXPECT_FALSE(j.uc.Logado());

    // The first user comes only on a database without users.
    EXPECT_TRUE(j.uc.CriarUsuarioInicial());
    Limpar();
    j.uc.InitialPassword = QStringLiteral("Inicial#1");
    j.uc.InitialEmail = QStringLiteral("suporte@escritorio.local");
    ASSERT_TRUE(j.uc.CriarUsuarioInicial());
    data::Connection &c = Banco();
    const QString senha =
        c.Scalar(QStringLiteral("SELECT senha FROM acesso_operadores WHERE login = 'Suporte'")).toString();
    // The prefix shows that the column holds an argon2id hash; the next check makes sure that the
    // plain text is not stored beside it.
    EXPECT_TRUE(senha.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(senha.contains(QLatin1String("Inicial#1")));
    EXPECT_EQ(j.uc.Login(QStringLiteral("Suporte"), QStringLiteral("Inicial#1")), acesso::TResultadoLogin::Ok);
    EXPECT_TRUE(j.uc.CurrentUser().Master);
    // Only once: a database with users is left alone.
    j.uc.InitialPassword = QStringLiteral("outra");
    EXPECT_TRUE(j.uc.CriarUsuarioInicial());
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_operadores WHERE login = 'Suporte'")).toInt(), 1);

    // Without users and without the installation's password nobody can be created.
    Limpar();
    // A bare TUserControl with a connection but no menu, area or initial password: the false is
    // caused by the missing password, since the table is empty as it was in the case that worked.
    acesso::TUserControl vazio;
    vazio.SetConexao(Banco());
    EXPECT_FALSE(vazio.CriarUsuarioInicial());
}

TEST_F(ControleAcesso, SenhaTemporariaPrecisaSerTrocadaNoLogin)
{
    Janela j;
    acesso::TUsuario u;
    u.Nome = QStringLiteral("Ana");
    u.Login = QStringLiteral("ana");
    const QString temporaria = acesso::SenhaTemporaria();
    EXPECT_EQ(temporaria.size(), 10);
    u.Id = Gravar(j.uc, u, temporaria);
    j.uc.Logoff();
    auto *login = qobject_cast<acesso::TfrmLoginWindow *>(j.uc.JanelaLogin());
    login->EditUsuario->setText(QStringLiteral("ana"));

    // Cancelling the change leaves the operator out, with the window open.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
    });
    login->EditSenha->setText(temporaria);
    login->btOK->click();
    EXPECT_FALSE(j.uc.Logado());
    ASSERT_EQ(j.Filhas().size(), 1);

    // Changing it lets the operator in; the new password is the one that works.
    ASSERT_EQ(j.uc.Login(QStringLiteral("ana"), temporaria), acesso::TResultadoLogin::Ok);
    QString erro;
    EXPECT_FALSE(j.uc.TrocarSenha(QStringLiteral("errada"), QStringLiteral("n"), QStringLiteral("n"), &erro));
    EXPECT_EQ(erro, QStringLiteral("A senha atual não confere."));
    EXPECT_FALSE(j.uc.TrocarSenha(temporaria, QStringLiteral("nova"), QStringLiteral("novo"), &erro));
    EXPECT_EQ(erro, QStringLiteral("A nova senha e a confirmação não conferem."));
    // The new password may not be the old one, otherwise a temporary password could be kept by
    // "changing" it to itself.
    EXPECT_FALSE(j.uc.TrocarSenha(temporaria, temporaria, temporaria, &erro));
    EXPECT_TRUE(j.uc.TrocarSenha(temporaria, QStringLiteral("nova"), QStringLiteral("nova"), &erro));
    j.uc.Logoff();
    EXPECT_EQ(j.uc.Login(QStringLiteral("ana"), temporaria), acesso::TResultadoLogin::Invalido);
    EXPECT_EQ(j.uc.Login(QStringLiteral("ana"), QStringLiteral("nova")), acesso::TResultadoLogin::Ok);
    EXPECT_FALSE(j.uc.CurrentUser().TrocarSenha);
}

TEST_F(ControleAcesso, ApagarUsuarioLevaSessoesEDireitos)
{
    Janela j;
    const int id = Usuario(QStringLiteral("ana"), QStringLiteral("a1"));
    // Saving replaces the stored menu rights and does not add to them: after {actA, actC}, the
    // later save with {actB} must leave actB alone.
    Gravar(j.uc, Lido(j.uc, id), {}, {QStringLiteral("actA"), QStringLiteral("actC")},
           {QStringLiteral("lstPessoas/BtnAdd")});
    EXPECT_EQ(j.uc.DireitosDe(id), (QSet<QString>{QStringLiteral("actA"), QStringLiteral("actC")}));
    EXPECT_EQ(j.uc.DireitosExtrasDe(id), QSet<QString>{QStringLiteral("lstPessoas/BtnAdd")});
    Gravar(j.uc, Lido(j.uc, id), {}, {QStringLiteral("actB")});
    EXPECT_EQ(j.uc.DireitosDe(id), QSet<QString>{QStringLiteral("actB")});
    // Gives the deletion a session row to remove; without this log-in the count of 0 in
    // acesso_logados would prove nothing.
    ASSERT_EQ(j.uc.Login(QStringLiteral("ana"), QStringLiteral("a1")), acesso::TResultadoLogin::Ok);
    j.uc.ApagarUsuario(id);
    data::Connection &c = Banco();
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_logados")).toInt(), 0);
    EXPECT_EQ(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_menu")).toInt(), 0);
}

} // namespace

namespace
{

// A name with a character the utf8 table cannot hold (an emoji) finds no one,
// at the log-in as at "Esqueci a senha", and the failure still reaches the log.
TEST_F(ControleAcesso, NomeComEmojiNaoEncontraNinguem)
{
    Usuario(QStringLiteral("ana"), QStringLiteral("certa"));
    Janela j;
    j.uc.Logoff();
    // The name starts with a real login and is sent with that user's right password. If the text
    // were cut at the emoji, a character of four bytes, it would become "ana" and get in.
    const QString nome = QStringLiteral("ana") + QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(j.uc.Login(nome, QStringLiteral("certa")), acesso::TResultadoLogin::Invalido);
    EXPECT_EQ(Banco().Scalar(QStringLiteral("SELECT COUNT(*) FROM logs")).toInt(), 1);
    // The mail settings are filled in so that the refusal expected below is about the name and not
    // about missing settings.
    j.uc.Correio = {QStringLiteral("Escritório"), QStringLiteral("a@b.test"),    QStringLiteral("a@b.test"),
                    QStringLiteral("s"),          QStringLiteral("smtp.b.test"), 587};
    QString erro;
    EXPECT_FALSE(j.uc.LembrarSenha(nome, &erro));
    EXPECT_EQ(erro, QStringLiteral("Usuário não encontrado."));
}

} // namespace

namespace
{

// A local mail server that prints what it receives (Python's debugging server).
class ServidorCorreio
{
public:
    ServidorCorreio()
    {
        // Listening on port 0 makes the system pick a free port; it is closed again at once so
        // that the Python server can take the same number.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost, 0);
        Porta = livre.serverPort();
        livre.close();
        // Python's errors join the normal output, so they show up in the failure messages that
        // print the mail. The -u option turns off buffering, without which a printed mail could
        // stay inside the process.
        m_p.setProcessChannelMode(QProcess::MergedChannels);
        m_p.start("python3", {"-W", "ignore", "-u", "-m", "smtpd", "-n", "-c", "DebuggingServer",
                              QStringLiteral("127.0.0.1:%1").arg(Porta)});
        m_p.waitForStarted();
        // A started process does not yet listen, so the constructor tries to connect until it is
        // answered, at most 100 times with 50 ms between tries. If no try succeeds it still
        // returns, and the test fails later, at the sending.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, Porta);
            if (s.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
    }
    ~ServidorCorreio()
    {
        // The server runs until it is stopped; waiting for its end keeps QProcess from being
        // destroyed with the process still running.
        m_p.kill();
        m_p.waitForFinished();
    }
    // Waits up to 2 seconds for new output and returns what has arrived, which may be part of a
    // mail or nothing. Callers have to join the pieces, as the loop in the test below does.
    QString Recebido()
    {
        m_p.waitForReadyRead(2000);
        return QString::fromUtf8(m_p.readAll());
    }
    quint16 Porta = 0;

private:
    QProcess m_p;
};

// "Esqueci a senha" mails a temporary password through the configured server:
// the old password stops working, the mailed one must be changed at log-in.
TEST_F(ControleAcesso, EsqueciASenhaEnviaUmaSenhaTemporaria)
{
    const int id = Usuario(QStringLiteral("ana"), QStringLiteral("antiga"));
    // Usuario() takes no e-mail, and the mail needs an address to go to.
    Banco().Exec(
        QStringLiteral("UPDATE acesso_operadores SET email = 'ana@escritorio.test' WHERE idOperador = %1").arg(id));
    Banco().Commit();
    ServidorCorreio servidor;
    Janela j;
    j.uc.Logoff();
    j.uc.Correio = {QStringLiteral("Escritório"),
                    QStringLiteral("contato@escritorio.test"),
                    QStringLiteral("contato@escritorio.test"),
                    QStringLiteral("s"),
                    QStringLiteral("127.0.0.1"),
                    servidor.Porta};
    QString erro;
    ASSERT_TRUE(j.uc.LembrarSenha(QStringLiteral("ana"), &erro)) << erro.toStdString();
    QString mail;
    // Up to ten reads of 2 seconds each, ended as soon as the password line is there.
    for (int i = 0; i < 10 && !mail.contains("Senha..:"); ++i)
        mail += servidor.Recebido();
    EXPECT_TRUE(mail.contains("ana@escritorio.test")) << mail.toStdString();
    const QRegularExpressionMatch m = QRegularExpression("Senha\\.\\.: (\\S+)").match(mail);
    ASSERT_TRUE(m.hasMatch()) << mail.toStdString();
    EXPECT_EQ(j.uc.Login(QStringLiteral("ana"), QStringLiteral("antiga")), acesso::TResultadoLogin::Invalido);
    // userExpired at 1 is the mark that the password must be changed at the next log-in.
    EXPECT_EQ(Banco()
                  .Scalar(QStringLiteral("SELECT userExpired FROM acesso_operadores WHERE idOperador = %1").arg(id))
                  .toInt(),
              1);
}

} // namespace

namespace
{

// What QString::arg would read as its own markers, in an operator's name,
// login and e-mail: stored as typed, read back on another session.
TEST_F(ControleAcesso, TextoComPorcentoGravadoComoDigitado)
{
    Janela j;
    // QString::arg fills the lowest marker found in the whole text, including text put in by an
    // earlier arg. In a statement built by a chain of them, "Caio %6" would receive the value
    // meant for the sixth marker. The last name also carries quotes, which must not end the SQL
    // literal.
    for (const QString &t : {QStringLiteral("Ana %1"), QStringLiteral("Bia %L1"), QStringLiteral("Caio %6"),
                             QStringLiteral("Dora %99"), QStringLiteral("Eva %% e '%2'")}) {
        SCOPED_TRACE(t.toStdString());
        acesso::TUsuario u;
        u.Nome = t + QStringLiteral(" nome");
        u.Login = t;
        u.Email = t + QStringLiteral("@escritorio");
        u.Id = Gravar(j.uc, u);
        // Opens a new session at each call, so only committed rows are seen, and binds the id
        // instead of using arg. Without a row, value(0) gives an empty list and the comparison
        // fails cleanly.
        const auto lido = [&] {
            return OutraSessao()
                ->Query(QStringLiteral("SELECT nomeExibicao, login, email FROM acesso_operadores WHERE "
                                       "idOperador = :id"),
                        {{QStringLiteral("id"), u.Id}})
                .Data.value(0);
        };
        EXPECT_EQ(lido(), (QVariantList{u.Nome, u.Login, u.Email}));
        // Saved again, now an existing operator: the same.
        u.Nome += QStringLiteral(" %3");
        // u.Id is now above zero, so Gravar marks the record as existing and the other way of
        // saving is tried with the same texts.
        Gravar(j.uc, u);
        EXPECT_EQ(lido(), (QVariantList{u.Nome, u.Login, u.Email}));
    }
}

// The operators' window: each edit takes what its column holds, a name typed
// or pasted past it is refused there with a word, and what is stored is the
// name the window shows.
TEST_F(ControleAcesso, CadastroAceitaOTamanhoDaColunaEDizOQueRecusa)
{
    Janela j;
    acesso::TfrmCadastroUsuarios f(&j.uc);
    f.show();
    // Asks the database for the column's size, so the limits of the edits are compared with the
    // real table and not with numbers repeated here.
    const auto coluna = [](const char *nome) {
        return OutraSessao()
            ->Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                                    "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'acesso_operadores' AND "
                                    "COLUMN_NAME = '%1'")
                         .arg(QLatin1String(nome)))
            .toInt();
    };
    EXPECT_EQ(f.EditNome->maxLength(), coluna("nomeExibicao"));
    EXPECT_EQ(f.EditLogin->maxLength(), coluna("login"));
    EXPECT_EQ(f.EditEmail->maxLength(), coluna("email"));

    f.btNovoUsuario->click();
    const QString nome = QStringLiteral("Maria Souza de Albuquerque Lima");
    // The name has 31 characters. Were the column widened to hold them all, nothing would be
    // refused and the checks below would lose their meaning, so the test stops here.
    ASSERT_GT(nome.size(), f.EditNome->maxLength());
    // Typing brings the characters one at a time and pasting brings them all at once, yet both
    // must keep the first maxLength characters and show the tip. The tip is hidden before each
    // round so that the previous one is not taken for a new one.
    for (const bool colado : {false, true}) {
        SCOPED_TRACE(colado ? "pasted" : "typed");
        f.EditNome->clear();
        QToolTip::hideText();
        f.EditNome->setFocus();
        if (colado) {
            QApplication::clipboard()->setText(nome);
            f.EditNome->paste();
        } else {
            QTest::keyClicks(f.EditNome, nome);
        }
        EXPECT_EQ(f.EditNome->text(), nome.left(f.EditNome->maxLength()));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(),
                  QStringLiteral("O campo aceita no máximo %1 caracteres.").arg(coluna("nomeExibicao")));
    }
    f.EditLogin->setText(QStringLiteral("maria"));
    testsupport::ScriptedPrompts prompts;
    // Has to be set up before the click, because the box with the temporary password appears while
    // btGravar is being handled.
    prompts.ExpectMessage(QStringLiteral("Senha temporária de maria"));
    f.btGravar->click();
    EXPECT_EQ(OutraSessao()
                  ->Scalar(QStringLiteral("SELECT nomeExibicao FROM acesso_operadores WHERE login = 'maria'"))
                  .toString(),
              f.EditNome->text());
}

} // namespace

namespace
{

// A new profile with a ticked right, a new user with a right, and the
// operator's own password change, each with the link cut at its COMMIT and
// pressed again as an operator does after the error: the record stored once
// and with its rights, the temporary password shown the one stored, and the
// change said done, never refused for the password it replaced.
TEST_F(ControleAcesso, AcoesComOCommitCortadoGravamUmaVez)
{
    Janela j;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    const testsupport::PelaPonte pelaPonte(ponte, j.uc.Conexao());
    acesso::TfrmCadastroUsuarios f(&j.uc);
    f.show();
    std::unique_ptr<acesso::TfrmTrocaSenha> troca;
    QString nome;
    // Makes each name new (Corte1, Corte2 and so on). The tables are not emptied between rounds,
    // so a repeated name would break the "stored once" checks.
    int n = 0;
    QStringList feitas; // the boxes that tell it done: the temporary password, the changed one
    // One press: the boxes the operator read, those that tell it done apart.
    const auto apertar = [&](QAbstractButton *botao) {
        // Answers the boxes while the click runs. An empty result means that nothing was shown but
        // a success; feitas is not cleared between presses, so one entry there means success was
        // told once over all the retries.
        testsupport::OperadorSemServidor operador;
        botao->click();
        QStringList outras;
        for (const QString &t : operador.Outras)
            (t.startsWith(QStringLiteral("Senha temporária de ")) || t == QStringLiteral("Senha alterada com sucesso.")
                 ? feitas
                 : outras)
                << t;
        return outras.join(QString()).trimmed();
    };
    const auto novo = [&](QPushButton *botao) {
        botao->click();
        f.EditNome->setText(nome);
        if (f.EditLogin->isEnabled())
            f.EditLogin->setText(nome.toLower());
        // B sits under the Relatórios branch, so the search must go down the tree; exact matching
        // keeps out other entries that contain the letter.
        const QList<QTreeWidgetItem *> b =
            f.tvDireitos->findItems(QStringLiteral("B"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(b.size(), 1);
        b[0]->setCheckState(0, Qt::Checked);
    };
    // Returns the rows even when their number is wrong, so users of the result must allow for an
    // empty one, as comSeusDireitos does.
    const auto registro = [&](const char *tipo) {
        const data::Rows r = OutraSessao()->Query(
            QStringLiteral("SELECT idOperador, senha FROM acesso_operadores WHERE tipo = '%1' AND nomeExibicao = :nome")
                .arg(QLatin1String(tipo)),
            {{QStringLiteral("nome"), nome}});
        EXPECT_EQ(r.Data.size(), 1) << "stored once";
        return r;
    };
    const auto comSeusDireitos = [&](const data::Rows &r) {
        if (!r.IsEmpty()) {
            EXPECT_EQ(j.uc.DireitosDe(r.Value(0, QStringLiteral("idOperador")).toInt()),
                      QSet<QString>{QStringLiteral("actB")});
        }
        EXPECT_FALSE(f.Alterado()) << "the window shows it saved";
    };
    struct Caminho {
        const char *Nome;
        std::function<void()> Preparar;
        // A function and not a pointer, because the password window and its button are created
        // only by Preparar, after this table has been built.
        std::function<QAbstractButton *()> Botao;
        std::function<void()> Conferir;
    };
    const Caminho caminhos[] = {
        {"perfil novo", [&] { novo(f.btNovoPerfil); }, [&] { return f.btGravar; },
         [&] {
             comSeusDireitos(registro("P"));
             EXPECT_TRUE(feitas.isEmpty());
         }},
        {"usuário novo", [&] { novo(f.btNovoUsuario); }, [&] { return f.btGravar; },
         [&] {
             const data::Rows r = registro("U");
             comSeusDireitos(r);
             ASSERT_EQ(feitas.size(), 1);
             // Takes what lies between the first ": " and the carriage return: from "Senha
             // temporária de x: abc" followed by a line break it gets "abc". A retry that made
             // another password without showing it would fail the comparison with the stored hash.
             const QString temporaria = feitas[0].section(QStringLiteral(": "), 1).section(QLatin1Char('\r'), 0, 0);
             EXPECT_TRUE(acesso::ConfereSenha(temporaria, r.Value(0, QStringLiteral("senha")).toString()))
                 << "the temporary password shown is the one stored";
         }},
        {"troca de senha",
         [&] {
             // Each round has a user of its own, with the login in lower case and the new password
             // equal to nome: corte9 changes "velha" to "Corte9".
             Usuario(nome.toLower(), QStringLiteral("velha"));
             ASSERT_EQ(j.uc.Login(nome.toLower(), QStringLiteral("velha")), acesso::TResultadoLogin::Ok);
             troca = std::make_unique<acesso::TfrmTrocaSenha>(&j.uc, false);
             troca->show();
             troca->EditAtual->setText(QStringLiteral("velha"));
             troca->EditNova->setText(nome);
             troca->EditConfirma->setText(nome);
         },
         [&] { return troca->btGrava; },
         [&] {
             EXPECT_EQ(feitas, QStringList{QStringLiteral("Senha alterada com sucesso.")});
             EXPECT_EQ(troca->result(), QDialog::Accepted);
             const QString hash = OutraSessao()
                                      ->Scalar(QStringLiteral("SELECT senha FROM acesso_operadores WHERE login = :l"),
                                               {{QStringLiteral("l"), nome.toLower()}})
                                      .toString();
             // The hash is salted, so it cannot be compared with a second hash of the same text;
             // ConfereSenha has to verify it.
             EXPECT_TRUE(acesso::ConfereSenha(nome, hash));
         }},
    };
    for (const Caminho &caminho : caminhos)
        for (const testsupport::CorteNoCommit &corte : testsupport::CortesNoCommit) {
            SCOPED_TRACE(std::string(caminho.Nome) + ", " + corte.Nome);
            nome = QStringLiteral("Corte%1").arg(++n);
            feitas.clear();
            caminho.Preparar();
            QAbstractButton *botao = caminho.Botao();
            // The same button is pressed again until the record is saved, and the boxes read at
            // each press are compared with what this cut should bring.
            testsupport::ConferirAvisos(corte,
                                        testsupport::ApertarAteGravar(ponte, corte, [&] { return apertar(botao); }));
            caminho.Conferir();
            // A transaction left open by the cut would take in the work of the next round.
            EXPECT_FALSE(j.uc.Conexao().InTransaction());
        }

    // A new profile left not known yet, then another new one saved: that one
    // is stored, and the first, found not stored, is named to be entered again.
    const auto perfis = [](const QString &n) {
        return OutraSessao()
            ->Scalar(QStringLiteral("SELECT COUNT(*) FROM acesso_operadores WHERE tipo = 'P' AND nomeExibicao = :n"),
                     {{QStringLiteral("n"), n}})
            .toInt();
    };
    for (const auto como :
         {testsupport::PonteCortada::Corte::DepoisDaResposta, testsupport::PonteCortada::Corte::AntesDoServidor}) {
        const bool gravou = como == testsupport::PonteCortada::Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        // A copy is kept because nome is changed for the second profile before the first one is
        // checked.
        const QString primeiro = nome = QStringLiteral("Incerto%1").arg(++n);
        novo(f.btNovoPerfil);
        // Links are refused before the cut so that the program cannot reconnect and find out what
        // became of the COMMIT. That leaves the save in doubt, which is the state wanted here.
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommitQueGrava(como);
        const QString incerto = apertar(f.btGravar);
        EXPECT_TRUE(incerto.contains(QStringLiteral("não se sabe ainda"))) << incerto.toStdString();
        ponte.RecusarLigacoes(false);
        nome = QStringLiteral("Seguinte%1").arg(++n);
        novo(f.btNovoPerfil);
        // The second save settles the first: silence if it was stored, otherwise a message naming
        // it. The counts below confirm that the message told the truth and that the first was not
        // saved again.
        EXPECT_EQ(apertar(f.btGravar), gravou ? QString()
                                              : QStringLiteral("O cadastro anterior, de \"%1\", não foi gravado no "
                                                               "servidor: cadastre-o de novo.")
                                                    .arg(primeiro));
        EXPECT_EQ(perfis(primeiro), gravou ? 1 : 0);
        EXPECT_EQ(perfis(nome), 1);
    }
}

} // namespace
