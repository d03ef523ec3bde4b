/*
 * Tests the company selection dialog and the conversion of an old .cfg connection file to .cfgx,
 * each case in a temporary program folder of its own. The fixture redirects the program folder and
 * then obtains the module code, which the test files carry as a prefix so that the dialog offers
 * them. The dialog cases follow a choice from the combo box through empresa.ini into the next
 * dialog. The conversion cases check the returned value and message together with the files left
 * on disk.
 */
#include "ComboBoxEx2.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "UCripto.h"
#include "UGetSerial.h"
#include "UIniFile.h"
#include "UfrmSelecaoEmpresa.h"
#include "uCfgToCfgx.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

class SelecaoEmpresa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_anterior = os::ProgramFolder();
        os::SetProgramFolder(m_pasta.path());
        codigo = GetCodigoModulo(os::ProgramFile());
    }
    // Restored before m_pasta is destroyed with the fixture, so the next test does not inherit a
    // deleted folder.
    void TearDown() override { os::SetProgramFolder(m_anterior); }
    // Returns the full path, the form in which the dialog lists and remembers files. An existing
    // file of that name is overwritten.
    QString Criar(const QString &nome, const QByteArray &conteudo = "[Servidor]\n")
    {
        const QString p = QDir(m_pasta.path()).filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return p;
    }
    QString EmpresaIni() const { return QDir(m_pasta.path()).filePath("empresa.ini"); }

    QTemporaryDir m_pasta;
    QString m_anterior, codigo;
};

} // namespace

// One file or none: the dialog confirms by itself and remembers nothing.
TEST_F(SelecaoEmpresa, OneFileOrNoneClosesByItself)
{
    for (bool comArquivo : {true, false}) {
        SCOPED_TRACE(comArquivo);
        const QString arquivo = comArquivo ? Criar(codigo + "_a.cfgx") : QString();
        TfrmSelecaoEmpresa f;
        QElapsedTimer t;
        t.start();
        // Nothing here clicks a button, so exec() returns only because the dialog accepts itself.
        // The lower time limit below shows that it stays open for a moment first.
        EXPECT_EQ(f.exec(), QDialog::Accepted);
        EXPECT_GE(t.elapsed(), 900);
        EXPECT_FALSE(f.cbEmpresas->isEnabled());
        // In the round without a file the expected path is an empty string, so the combo box must
        // show no text.
        EXPECT_EQ(f.cbEmpresas->currentText(), arquivo);
        EXPECT_FALSE(QFile::exists(EmpresaIni()));
        // Removed so that the second round really starts without a configuration file.
        if (comArquivo)
            QFile::remove(arquivo);
    }
}

TEST_F(SelecaoEmpresa, SeveralFilesNeedAChoiceThatIsRemembered)
{
    const QString a = Criar(codigo + "_a.cfg"), ax = Criar(codigo + "_a.cfgx"), b = Criar(codigo + "_b.cfgx");
    Criar("OUTRO.cfg"); // another module's file is not offered
    {
        TIniFile ini(EmpresaIni());
        // Remembers a path that was never created, as if the file had been deleted since the last
        // start; the dialog must then preselect nothing.
        ini.WriteString(codigo, "arquivo", QDir(m_pasta.path()).filePath("sumiu.cfgx"));
    }
    TfrmSelecaoEmpresa f;
    f.show();
    QStringList itens = f.cbEmpresas->Items();
    EXPECT_EQ(itens.size(), 3);
    EXPECT_EQ(itens.first(), a); // the old format first, then the new
    EXPECT_TRUE(itens.contains(ax));
    EXPECT_TRUE(itens.contains(b));
    EXPECT_EQ(f.cbEmpresas->ItemIndex(), -1); // the remembered file is gone
    EXPECT_TRUE(f.cbEmpresas->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        // Queued before the click, because the message appears while click() is still running.
        prompts.ExpectMessage("Selecione um arquivo.");
        f.btnGerar->click();
        EXPECT_TRUE(prompts.Shown().value(0).Caption.startsWith("Seleção de Empresa"));
    }
    EXPECT_TRUE(f.isVisible());
    // The position in the list returned by Items() serves as the combo box index, so both must
    // keep the same order.
    f.cbEmpresas->SetItemIndex(int(itens.indexOf(b)));
    f.btnGerar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(TIniFile(EmpresaIni()).ReadString(codigo, "arquivo"), b);

    TfrmSelecaoEmpresa g; // the next start selects it again
    g.show();
    EXPECT_EQ(g.cbEmpresas->currentText(), b);
    g.btnSair->click();
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

TEST_F(SelecaoEmpresa, ConversionReEnciphersTheConnectionValues)
{
    const int velha = GerarChaveCripto(codigo), nova = GerarChaveCripto("2" + codigo);
    // The last argument of Criptografar differs by field: 3 for HostName, 2 for Database and Port.
    // Reading a value back needs the same number along with the new key.
    const QString cfg = Criar(codigo + "_x.cfg",
                              "[Connection]\nDatabase=" + Criptografar("larvanto", velha, 2).toUtf8() +
                                  "\nHostName=" + Criptografar("servidor01", velha, 3).toUtf8() +
                                  "\nPort=" + Criptografar("3306", velha, 2).toUtf8() + "\n[InfoGeral]\nidCaixa=7\n");
    TCfgToCfgx c;
    c.fOldKey = velha;
    c.fNewKey = nova;
    c.SetCfg(cfg);
    const TReturnString r = c.GetCfgx();
    // The checks below open r.Value as a file, so there is no point in going on after an error.
    ASSERT_FALSE(r.HasError) << r.Mensage.toStdString();
    // The new name is the old one with an "x" added: a path ending in _x.cfg becomes _x.cfgx.
    EXPECT_EQ(r.Value, cfg + "x");
    EXPECT_TRUE(r.Mensage.isEmpty());
    // The old file leaves the program folder, and a file of the same name must be found in the log
    // folder.
    EXPECT_FALSE(QFile::exists(cfg));
    EXPECT_TRUE(QFile::exists(PastaLog() + codigo + "_x.cfg"));

    TIniFile novo(r.Value);
    EXPECT_EQ(Descriptografar(novo.ReadString("Connection", "Database"), nova, 2), "larvanto");
    EXPECT_EQ(Descriptografar(novo.ReadString("Connection", "HostName"), nova, 3), "servidor01");
    EXPECT_EQ(Descriptografar(novo.ReadString("Connection", "Port"), nova, 2), "3306");
    // A value that was not enciphered in the source must come through unchanged.
    EXPECT_EQ(novo.ReadString("InfoGeral", "idCaixa"), "7");
    for (const char *chave : {"Database", "HostName", "Password", "Port", "User"})
        EXPECT_TRUE(novo.ValueExists("Servidor", chave)) << chave; // the missing section now exists
    EXPECT_EQ(Descriptografar(novo.ReadString("Servidor", "User"), nova, 2), "");
}

TEST_F(SelecaoEmpresa, ConversionFailuresAreReportedInTheResult)
{
    struct Caso {
        QString arquivo, mensagem;
    };
    const QString ausente = QDir(m_pasta.path()).filePath("nada.cfg");
    const QString invalido = Criar(codigo + "_i.cfg", "[Connection]\nUser=preço€\n");
    const Caso casos[] = {
        {"", "Informe o arquivo .cfg"},
        {ausente, "O arquivo " + ausente + " não foi encontrado."},
        {invalido, "Password Contem o caractere inválido ("},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.arquivo.toStdString());
        // A new converter for each case keeps the file and result of one failure out of the next.
        TCfgToCfgx c;
        c.SetCfg(k.arquivo);
        const TReturnString r = c.GetCfgx();
        EXPECT_TRUE(r.HasError);
        EXPECT_TRUE(r.Value.isEmpty());
        // Only the beginning is compared, as the last expected text stops at an opening
        // parenthesis and the message may continue.
        EXPECT_TRUE(r.Mensage.startsWith(k.mensagem)) << r.Mensage.toStdString();
    }
    EXPECT_TRUE(QFile::exists(invalido)); // a failed conversion leaves the old file in place
}
