// The start reads the mail settings the free settings window stores, and
// log-off ends the previous operator's session with its windows.
#include "PrincipalTeste.h"

#include "../FormasSetor.h"

#include "CadastroUsuarios.h"
#include "CategoryButtonsEx.h"
#include "ControleAcesso.h"
#include "EditEx.h"
#include "JanelaLogin.h"
#include "ScriptedPrompts.h"
#include "UCripto.h"
#include "UDM1.h"
#include "UMDI.h"
#include "UPrincipal.h"
#include "URegistroShell.h"
#include "UServicosPrincipal.h"
#include "UfrmConfiguracoesLivres.h"
#include "UlstAuxiliar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace principalteste;

namespace
{

class Sessao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Limpar();
        Banco().Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'EMAIL'"));
        Banco().Commit();
    }
    void TearDown() override
    {
        Banco().Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'EMAIL'"));
        Banco().Commit();
    }
    static void Gravar(const char *chave, const QString &valor)
    {
        Banco().Exec(QStringLiteral("UPDATE configuracoes SET valor = %1 WHERE grupo = 'EMAIL' AND chave = '%2'")
                         .arg(Banco().Quote(valor), QLatin1String(chave)));
        Banco().Commit();
    }
    static bool EsqueciVisivel(TfrmPrincipal &w)
    {
        auto *janela = qobject_cast<acesso::TfrmLoginWindow *>(w.UserControl1->JanelaLogin());
        return janela && !janela->lbEsqueci->isHidden();
    }
};

// What the free settings window saves, the next start reads: the password
// deciphered, a port that is not a number as 587, "Esqueci a senha" in the
// very first log-in window. A value it cannot read is said, and the start
// goes on without the mails.
TEST_F(Sessao, ConfiguracaoDeEmailGravadaPelaTelaLivreEhLidaNoInicio)
{
    testsupport::ScriptedPrompts p;
    {
        auto *f = new TfrmConfiguracoesLivres; // released by the form opener when it closes
        f->show();
        f->edtNomeRemetente->setText(QStringLiteral("ESCRITORIO"));
        f->edtEmailRemetente->setText(QStringLiteral("CONTATO@ESCRITORIO.TEST"));
        f->edtUsuario->setText(QStringLiteral("contato@escritorio.test"));
        f->edtSenha->setText(QStringLiteral("Senha-do-Correio ç"));
        f->edtPorta->setText(QStringLiteral("2525"));
        f->edtServidorSmtp->setText(QStringLiteral("SMTP.ESCRITORIO.TEST"));
        f->BtnOkClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        auto w = NovaJanela();
        const acesso::TConfigCorreio &c = w->UserControl1->Correio;
        EXPECT_EQ(c.Senha, QStringLiteral("Senha-do-Correio ç"));
        EXPECT_EQ(c.Porta, 2525);
        EXPECT_EQ(c.Servidor, QStringLiteral("SMTP.ESCRITORIO.TEST"));
        EXPECT_TRUE(c.Completo());
        EXPECT_TRUE(EsqueciVisivel(*w));
    }
    Gravar("PORTAEMAIL", QStringLiteral("abc"));
    EXPECT_EQ(NovaJanela()->UserControl1->Correio.Porta, 587);

    // Enciphered under another installation's secret: unreadable here.
    DefinirSegredoCripto("outra instalação");
    const QString alheia = TfrmConfiguracoesLivres::CifrarSenhaEmail(QStringLiteral("x"));
    DefinirSegredoCripto(QByteArray());
    Gravar("SENHAEMAIL", alheia);
    p.ExpectMessage(QStringLiteral("Email"));
    auto w = NovaJanela();
    EXPECT_FALSE(w->UserControl1->Correio.Completo());
    EXPECT_FALSE(EsqueciVisivel(*w));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(w->CategoryButtonsEx->Categories().isEmpty());
    EXPECT_TRUE(w->FormAberto(QStringLiteral("TfrmLoginWindow")));
}

// A new user with a name typed is not dropped on "Fechar" without a word:
// "Não" keeps what was typed, "Sim" lets it go; nothing typed, no question.
TEST_F(Sessao, NovoUsuarioDigitadoPerguntaAoFechar)
{
    Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    QPointer<acesso::TfrmCadastroUsuarios> f =
        qobject_cast<acesso::TfrmCadastroUsuarios *>(w->AbrirForm(QStringLiteral("TfrmCadastroUsuarios")));
    ASSERT_TRUE(f);
    f->btNovoUsuario->click();
    QTest::keyClicks(f->EditNome, QStringLiteral("Maria Souza"));
    p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
    f->btFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f && f->isVisible());
    EXPECT_EQ(f->EditNome->text(), QStringLiteral("Maria Souza"));
    p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    f->btFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->FormAberto(QStringLiteral("TfrmCadastroUsuarios")));
    // Nothing typed: it closes at once.
    f = qobject_cast<acesso::TfrmCadastroUsuarios *>(w->AbrirForm(QStringLiteral("TfrmCadastroUsuarios")));
    ASSERT_TRUE(f);
    f->btFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->FormAberto(QStringLiteral("TfrmCadastroUsuarios")));
    EXPECT_EQ(p.Pending(), 0);
}

// "Login / Logout" closes every window of the session, the access control's
// own users and rights form included, before the log-in window comes back.
TEST_F(Sessao, LogoffFechaAsJanelasDoOperador)
{
    Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    ASSERT_TRUE(w->AbrirForm(QStringLiteral("TlstPessoas")));
    ASSERT_TRUE(w->AbrirForm(QStringLiteral("TfrmCadastroUsuarios")));
    EXPECT_EQ(w->FilhasAbertas(false), 2);

    w->loginLogoutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->FilhasAbertas(false), 0);
    EXPECT_FALSE(w->FormAberto(QStringLiteral("TfrmCadastroUsuarios")));
    EXPECT_TRUE(w->FormAberto(QStringLiteral("TfrmLoginWindow")));
    EXPECT_FALSE(w->UserControl1->Logado());
    // The forms open again for the next operator.
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    EXPECT_TRUE(w->AbrirForm(QStringLiteral("TlstPessoas")));
    MDI->ApagaForm(MDI->FormCriado());
}

// A record with something typed into it is asked about first: No keeps the
// session and the record as they are, Yes discards the edit and logs off.
TEST_F(Sessao, LogoffPerguntaPelaFichaEmEdicao)
{
    Operador(QStringLiteral("chefe"), QStringLiteral("c1"), 0, true);
    RegistrarFormulario(FichaSetor);
    Banco().Exec(QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (7, 'PESSOAL')"));
    Banco().Commit();
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    Entrar(*w, QStringLiteral("chefe"), QStringLiteral("c1"));
    DM1->zqSetores->Open();
    ASSERT_TRUE(DM1->zqSetores->Locate("idSetor", 7));
    DM1->zqSetores->Edit();
    ASSERT_TRUE(w->AbrirForm(QStringLiteral("TfchSetorTeste")));
    DM1->zqSetores->FieldByName(QStringLiteral("nome"))->SetValue(QStringLiteral("PESSOAL NOVO"));

    p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdNo);
    w->loginLogoutClick();
    EXPECT_TRUE(w->UserControl1->Logado());
    EXPECT_TRUE(w->FormAberto(QStringLiteral("TfchSetorTeste")));
    EXPECT_TRUE(DM1->zqSetores->Editing());

    p.ExpectMessage(QStringLiteral("Deseja sair sem salvar as alterações?"), ui::IdYes);
    w->loginLogoutClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->UserControl1->Logado());
    EXPECT_FALSE(w->FormAberto(QStringLiteral("TfchSetorTeste")));
    EXPECT_FALSE(DM1->zqSetores->Editing());
    EXPECT_EQ(Banco().Scalar(QStringLiteral("SELECT nome FROM setores WHERE idSetor = 7")).toString(),
              QStringLiteral("PESSOAL"));
    DM1->zqSetores->Close();
}

// The generators' date prompt takes the short forms an operator types.
TEST(DataDigitada, FormasCurtasEInvalidas)
{
    const struct {
        const char *texto;
        QDate data;
    } casos[] = {
        {"01/03/2024", QDate(2024, 3, 1)},
        {"1/3/2024", QDate(2024, 3, 1)},
        {"01/03/24", QDate(2024, 3, 1)},
        {" 1-3-24 ", QDate(2024, 3, 1)},
        {"31/02/2024", QDate()},
        {"2024-03-01", QDate()},
        {"março", QDate()},
        {"", QDate()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(LerDataDigitada(QString::fromUtf8(c.texto)), c.data);
    }
}

// "Gerar Obrigações" picks its base obligation in the look-up list: the hook
// is set and hands back the chosen row's ID and description.
TEST(ListaAuxiliarDoPrincipal, EscolhaDevolveIdEDescricao)
{
    Preparar();
    const TServicosPrincipal antes = ServicosPrincipal();
    RegistrarFormulariosDoShell();
    const TServicosPrincipal registrados = ServicosPrincipal();
    ServicosPrincipal() = antes; // the other tests keep their stand-ins
    ServicosPrincipal().ListaAuxiliar = registrados.ListaAuxiliar;
    ASSERT_TRUE(ServicosPrincipal().ListaAuxiliar);
    QWidget dono;
    QTimer::singleShot(0, [] {
        if (auto *l = qobject_cast<TlstAuxiliar *>(QApplication::activeModalWidget()))
            l->BtnOk->click();
    });
    int id = 0;
    QString descricao;
    EXPECT_TRUE(ServicosPrincipal().ListaAuxiliar(
        &dono, QStringLiteral("Lista auxiliar de Obrigações"),
        {QStringLiteral("SELECT 7 AS ID, 'Mensal' AS \"Descrição\" FROM DUAL WHERE 'Mensal' LIKE \"%%\"")}, id,
        descricao));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(descricao, QStringLiteral("Mensal"));
    ServicosPrincipal().ListaAuxiliar = antes.ListaAuxiliar;
}

} // namespace
