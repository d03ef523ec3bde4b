/*
 * Checks the window that edits the e-mail account and the folder for guides, from loading through
 * validation to saving. SetUp removes the stored rows and supplies a default account through
 * environment variables, so a test starts with nothing saved unless it inserts a value itself.
 * What was saved is read back on a fresh connection, which shows committed data only.
 */
#include "UfrmConfiguracoesLivres.h"

#include "ButtonEditEx.h"
#include "ConfiguracoesTeste.h"
#include "EditEx.h"
#include "EsperaVigiada.h"
#include "FormTeste.h"
#include "ScriptedPrompts.h"
#include "UCripto.h"
#include "UDM1.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

struct ConfiguracoesLivres : ::testing::Test {
    void SetUp() override
    {
        cfgteste::Preparar();
        auto c = formteste::Conectar();
        // Only the keys this window edits are removed; without their rows the form has to fall
        // back on its defaults.
        c->Exec("DELETE FROM configuracoes WHERE grupo = 'EMAIL' OR (grupo = 'INFOGERAL' AND chave = 'LOCALGUIAS')");
        c->Commit();
        qputenv("ESCRITORIO_EMAIL_PADRAO", "suporte@escritorio.test");
        qputenv("ESCRITORIO_EMAIL_PADRAO_SENHA", "Senha-Padrao");
        qputenv("ESCRITORIO_EMAIL_PADRAO_SMTP", "smtp.escritorio.test");
    }
    // Opens a new connection per call, so it never sees uncommitted work. A key without a row
    // gives an empty string.
    QString Valor(const char *grupo, const char *chave)
    {
        return formteste::Conectar()
            ->Scalar(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = '%1' AND chave = '%2'")
                         .arg(QString::fromLatin1(grupo), QString::fromLatin1(chave)))
            .toString();
    }
};

TEST_F(ConfiguracoesLivres, SemLinhasMostraAContaPadraoESalvarGravaTudo)
{
    ScriptedPrompts prompts;
    // The chosen folder has no final separator; the form adds it, so /srv/guias becomes
    // /srv/guias/ in native form.
    prompts.ExpectFile(ui::PromptKind::Directory, "/srv/guias");
    QPointer<TfrmConfiguracoesLivres> f = new TfrmConfiguracoesLivres;
    f->show();
    EXPECT_EQ(f->edtLocalGuias->text(), "SEM");
    EXPECT_EQ(f->edtUsuario->text(), "suporte@escritorio.test");
    EXPECT_EQ(f->edtSenha->text(), "Senha-Padrao");
    EXPECT_EQ(f->edtPorta->text(), "587");
    EXPECT_EQ(f->edtServidorSmtp->text(), "smtp.escritorio.test");
    EXPECT_TRUE(f->edtLocalGuias->isReadOnly());
    f->edtLocalGuiasPgtoPropertiesButtonClick();
    EXPECT_EQ(f->edtLocalGuias->text(), QDir::toNativeSeparators("/srv/guias/"));
    f->edtSenha->setText("minúscula-e-Maiúscula");
    // Another window's write in progress on the shared connection is neither
    // committed nor rolled back by this save.
    testsupport::EscritaDeOutraJanela outraJanela;
    DM1->FDConnection->Exec("INSERT INTO configuracoes (grupo, chave, valor) VALUES ('OutraJanela', 'k', '1')");
    f->BtnOk->click();
    EXPECT_EQ(Valor("EMAIL", "PORTAEMAIL"), "587");
    EXPECT_EQ(Valor("INFOGERAL", "LOCALGUIAS"), QDir::toNativeSeparators("/srv/guias/"));
    // The password is stored encrypted, so it cannot be compared directly. Reopening the window
    // further down shows that it comes back whole, with its accents and capitals.
    const QString guardada = Valor("EMAIL", "SENHAEMAIL");
    EXPECT_TRUE(EstaCriptografado(guardada));
    // The foreign insert is still pending on DM1's connection and invisible to a fresh one, so the
    // save used neither its commit nor its rollback.
    EXPECT_TRUE(DM1->FDConnection->InTransaction());
    EXPECT_EQ(Valor("OUTRAJANELA", "K"), QString());
    DM1->FDConnection->Rollback();

    QPointer<TfrmConfiguracoesLivres> g = new TfrmConfiguracoesLivres;
    g->show();
    EXPECT_EQ(g->edtSenha->text(), "minúscula-e-Maiúscula");
    g->close();
}

TEST_F(ConfiguracoesLivres, CamposVaziosMostramSeisAvisosENadaEGravado)
{
    ScriptedPrompts prompts;
    for (const char *m : {"Digite o Nome do Remetente", "Digite o Email do Remetente", "Digite o Usuário do email",
                          "Digite a Senha", "Digite a Porta de Saida", "Digite o Servidor de Saída SMTP"})
        prompts.ExpectMessage(QString::fromUtf8(m));
    TfrmConfiguracoesLivres f;
    f.show();
    // The form opens already filled with the default account, so each field has to be emptied
    // before all six messages can appear.
    for (TEditEx *e :
         {f.edtNomeRemetente, f.edtEmailRemetente, f.edtUsuario, f.edtSenha, f.edtPorta, f.edtServidorSmtp})
        e->clear();
    f.BtnOkClick();
    EXPECT_TRUE(f.isVisible());
    // The port would be stored by a successful save, so an empty value shows that validation
    // stopped before writing.
    EXPECT_EQ(Valor("EMAIL", "PORTAEMAIL"), "");
}

TEST_F(ConfiguracoesLivres, SenhaGuardadaEmClaroPorVersaoAntigaAindaELida)
{
    // A value stored without encryption must be shown exactly as it is, not passed through
    // decryption.
    cfgteste::Configuracao("EMAIL", "SENHAEMAIL", "antiga em claro");
    ScriptedPrompts prompts;
    TfrmConfiguracoesLivres f;
    f.show();
    EXPECT_EQ(f.edtSenha->text(), "antiga em claro");
}

} // namespace
