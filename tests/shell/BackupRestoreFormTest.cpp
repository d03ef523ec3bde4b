/*
 * Drives the backup and restore forms against the report test database, with scripted answers in
 * place of file dialogs and messages. The backup cases check the dump file, the status text and
 * the date stored in configuracoes, which must stay absent after a cancelled or failed run. The
 * restore cases check which database and date the form reads from a file's name or contents, and
 * that nothing is restored before the operator confirms. Answers are queued before the click that
 * consumes them, in the order the prompts appear, and Shown() gives access to the prompts
 * afterwards.
 */
#include "BancoRelatorios.h"
#include "Connection.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "UBackupRestore.h"
#include "UDM1.h"
#include "UfrmBackup.h"
#include "UfrmRestore.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompts;

namespace
{

struct FormsBackup : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        bancorelatorios::Preparar();
        // A date stored by an earlier test would spoil the checks that nothing was recorded. The
        // commit makes the deletion visible to other connections as well.
        bancorelatorios::Teste().Exec("DELETE FROM configuracoes WHERE grupo = 'BACKUP'");
        bancorelatorios::Teste().Commit();
    }
    // Reads the stored date from the database rather than from the form. The result is empty when
    // no backup has been recorded.
    QString DataGravada()
    {
        return bancorelatorios::Teste()
            .Scalar("SELECT valor FROM configuracoes WHERE grupo = 'BACKUP' AND chave = 'DATA'")
            .toString();
    }
    QString Arquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(dir.filePath(nome));
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
};

TEST_F(FormsBackup, MostraOBancoESeuTamanho)
{
    TfrmBackup f;
    f.FormShow();
    EXPECT_EQ(f.Lbd->text(), bancorelatorios::Nome());
    // Counted directly on the server, so the label is checked against the current schema and not
    // against a fixed number.
    const int tabelas = bancorelatorios::Teste()
                            .Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE table_schema = DATABASE()")
                            .toInt();
    EXPECT_EQ(f.LqtdeTabs->text(), QString::number(tabelas));
    // SetUp removed the stored date, so there is no last backup to show.
    EXPECT_TRUE(f.LdtBkp->text().isEmpty());
    EXPECT_EQ(f.lStatus->text(), "Aguardando");
}

TEST_F(FormsBackup, BackupGravaOArquivoEAData)
{
    TfrmBackup f;
    f.FormShow();
    const QString alvo = dir.filePath("nova/ESCRITORIO.sql"); // the folder is created
    ScriptedPrompts p;
    p.ExpectFile(ui::PromptKind::SaveFile, alvo);
    EXPECT_TRUE(f.btnBackupClick());
    // Proposed in the program's backup folder, where the automatic dumps go.
    EXPECT_TRUE(
        p.Shown().value(0).Value.startsWith(os::ProgramFolder() + "Backup/" + bancorelatorios::Nome().toUpper() + " "));
    QFile dump(alvo);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // Looking for one known table tells a real dump from an empty file or an error text.
    EXPECT_TRUE(dump.readAll().contains("CREATE TABLE `clientes_rpt`"));
    EXPECT_EQ(f.lStatus->text(), "Concluido!");
    EXPECT_EQ(DataGravada(), QDate::currentDate().toString("dd/MM/yyyy"));
}

TEST_F(FormsBackup, CancelarNaoFazNada)
{
    TfrmBackup f;
    ScriptedPrompts p;
    // An empty path stands for a cancelled file dialog.
    p.ExpectFile(ui::PromptKind::SaveFile, QString());
    EXPECT_FALSE(f.btnBackupClick());
    // FormShow is not called in this test; the text expected here has a full stop, unlike the one
    // checked after FormShow.
    EXPECT_EQ(f.lStatus->text(), "Aguardando.");
    EXPECT_TRUE(DataGravada().isEmpty());
}

TEST_F(FormsBackup, BackupQueFalhaEhMostradoENaoGravaAData)
{
    TfrmBackup f;
    data::Connection &c = *DM1->FDConnection;
    const QString senha = c.Param("Password");
    // Only the connection parameter changes. The expected "Access denied" shows that the dump logs
    // in anew with these parameters.
    c.SetParam("Password", "senha-errada");
    const QString alvo = dir.filePath("falho.sql");
    {
        ScriptedPrompts p;
        p.ExpectFile(ui::PromptKind::SaveFile, alvo);
        p.ExpectMessage("O backup não foi feito.");
        EXPECT_FALSE(f.btnBackupClick());
        // Index 0 is the file dialog, so the error message is the second prompt.
        EXPECT_TRUE(p.Shown().value(1).Text.contains("Access denied")) << p.Shown().value(1).Text.toStdString();
    }
    // Put back before the remaining checks, since the data module's connection is shared with the
    // other tests.
    c.SetParam("Password", senha);
    EXPECT_EQ(f.lStatus->text(), "Falhou!");
    EXPECT_TRUE(DataGravada().isEmpty());
    // A failed dump must not leave a file behind that could be mistaken for a backup.
    EXPECT_FALSE(QFile::exists(alvo));
}

TEST_F(FormsBackup, EscFechaOBackup)
{
    TfrmBackup f;
    f.show();
    // The key press is sent only after the window is really on screen; otherwise the test could
    // depend on timing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Only a name the program gives its dumps tells the database and the date.
TEST(FormRestore, NomeDoArquivoDizBancoEData)
{
    // A name counts only as a whole: database, date and, if present, time. "ESCRITORIO 20261214
    // 201507.sql" gives 14/12/2026 20:15:07, the autoBkp form has no time and gives the date
    // alone, and a name that does not fit yields two empty texts.
    const struct {
        const char *nome, *banco, *data;
    } casos[] = {
        {"ESCRITORIO 20261214 201507.sql", "ESCRITORIO", "14/12/2026 20:15:07"},
        {"larvanto_autoBkp_ 20261214.sql", "larvanto", "14/12/2026"},
        {"20261214_201507.sql", "", ""},
        {"restore primeiro.sql", "", ""},
        {"ESCRITORIO 20261399 201507.sql", "", ""}, // no such date
        {"ESCRITORIO 20261214 201507.sql.gz", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(TfrmRestore::BancoDoNome(c.nome), c.banco);
        EXPECT_EQ(TfrmRestore::DataDoNome(c.nome), c.data);
    }
}

TEST_F(FormsBackup, RestauraSoOArquivoEscolhidoDepoisDeConfirmar)
{
    // A backup of the database as it is with the table, made by the program's
    // own dump; the table is then dropped, and the restore brings it back.
    data::Connection &c = bancorelatorios::Teste();
    // Clears a table that an interrupted run may have left, so that the CREATE below cannot fail
    // on it.
    c.Exec("DROP TABLE IF EXISTS restaurada");
    c.Exec("CREATE TABLE restaurada (id INT)");
    c.Exec("INSERT INTO restaurada VALUES (7)");
    c.Commit();
    TBackup b;
    b.Conector = DM1->FDConnection;
    b.Local = dir.filePath("ESCRITORIO 20261214 201507.sql");
    ASSERT_TRUE(b.Execute(false)) << b.Mensage.toStdString();
    const QString dump = b.Local;
    // With the table gone, its later presence can only come from the restore.
    c.Exec("DROP TABLE restaurada");
    c.Commit();
    const auto existe = [] {
        return bancorelatorios::Teste()
                   .Scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE table_schema = DATABASE() AND "
                           "table_name = 'restaurada'")
                   .toInt() == 1;
    };
    TfrmRestore f;
    ScriptedPrompts p;
    p.ExpectFile(ui::PromptKind::OpenFile, dump);
    // Choosing a file only fills the labels; the database is not touched until btnRestoreClick.
    f.BitBtn1Click();
    EXPECT_EQ(f.labelArquivo->text(), dump);
    EXPECT_EQ(f.Lbd->text(), "ESCRITORIO");
    // The expected time is the stamp in the file name, not the moment the dump was made a few
    // lines above.
    EXPECT_EQ(f.LdtBkp->text(), "14/12/2026 20:15:07");

    // the question names the database about to be overwritten; No leaves it alone
    p.ExpectMessage(bancorelatorios::Nome(), ui::IdNo);
    EXPECT_FALSE(f.btnRestoreClick());
    // After the answer No the table must still be missing, which shows that the question comes
    // before any change.
    EXPECT_FALSE(existe());

    // Two prompts in sequence: the confirmation, then the notice of success.
    p.ExpectMessage("serão substituídos", ui::IdYes);
    p.ExpectMessage("Restore concluído");
    EXPECT_TRUE(f.btnRestoreClick());
    EXPECT_TRUE(existe());
    // Reading the row back shows that the data returned along with the table definition.
    EXPECT_EQ(c.Scalar("SELECT id FROM restaurada").toInt(), 7);

    // cancelling the next choice leaves nothing chosen
    p.ExpectFile(ui::PromptKind::OpenFile, QString());
    // The earlier choice is cleared too, so the next click must ask for a file instead of
    // restoring the previous one again.
    f.BitBtn1Click();
    EXPECT_TRUE(f.labelArquivo->text().isEmpty());
    EXPECT_TRUE(f.Lbd->text().isEmpty());
    p.ExpectMessage("Selecione um backup para restaurar.");
    EXPECT_FALSE(f.btnRestoreClick());

    // a file named otherwise: the form says what it does not know
    p.ExpectFile(ui::PromptKind::OpenFile, Arquivo("restore primeiro.sql", "SELECT 1;\n"));
    f.BitBtn1Click();
    EXPECT_EQ(f.Lbd->text(), "desconhecida");
    EXPECT_EQ(f.LdtBkp->text(), "desconhecido");
}

// A backup the operator named otherwise, made through the backup form with
// the real dump tool, and plain dumps of one database that someone else made
// (with and without --databases): the restore form reads what each file's
// header and last line say.
TEST_F(FormsBackup, RestoreLeOBancoEADataDoProprioArquivo)
{
    // Uses a new form and script for every file, so no label can be left over from the file
    // before.
    const auto mostrado = [](const QString &arquivo) {
        TfrmRestore f;
        ScriptedPrompts p;
        p.ExpectFile(ui::PromptKind::OpenFile, arquivo);
        f.BitBtn1Click();
        return std::pair{f.Lbd->text(), f.LdtBkp->text()};
    };
    // Accepts a time within 300 seconds of now, which allows for slow dumps. The text
    // "desconhecido" does not parse as a date and therefore fails the check.
    const auto agora = [](const QString &data) {
        const QDateTime quando = QDateTime::fromString(data, "dd/MM/yyyy hh:mm:ss");
        return quando.isValid() && qAbs(quando.secsTo(QDateTime::currentDateTime())) < 300;
    };
    const QString copia = dir.filePath("copia de segurança.sql");
    {
        TfrmBackup b;
        b.FormShow();
        ScriptedPrompts p;
        p.ExpectFile(ui::PromptKind::SaveFile, copia);
        ASSERT_TRUE(b.btnBackupClick());
    }
    const auto [banco, feito] = mostrado(copia);
    // The chosen name holds no database and no date, so both values must come from inside the
    // dump.
    EXPECT_EQ(banco, bancorelatorios::Nome());
    EXPECT_TRUE(agora(feito)) << feito.toStdString();

    data::Connection &c = *DM1->FDConnection;
    const TReturnString ferramentas = TMySQL::Find();
    ASSERT_FALSE(ferramentas.HasError);
    for (const QStringList &opcoes : {QStringList{}, QStringList{"--databases"}}) {
        SCOPED_TRACE(opcoes.join(' ').toStdString());
        // The number of options keeps the two files apart: alheio0.sql without --databases,
        // alheio1.sql with it.
        const QString alvo = dir.filePath(QStringLiteral("alheio%1.sql").arg(opcoes.size()));
        QProcess dump;
        // The dump tools accept --no-defaults only as the first argument; it keeps option files on
        // the machine from changing the output. The database name goes last, after --databases
        // when that is given.
        dump.start(TMySQL::DumpTool(ferramentas.Value),
                   QStringList{"--no-defaults", "--host=" + c.Param("Server"), "--port=" + c.Param("Port"),
                               "--user=" + c.Param("User_Name"), "--password=" + c.Param("Password"),
                               "--result-file=" + alvo}
                       << opcoes << bancorelatorios::Nome());
        ASSERT_TRUE(dump.waitForFinished(120000));
        // The error output is added to the failure, since a wrong login or a missing database
        // shows only there.
        ASSERT_EQ(dump.exitCode(), 0) << dump.readAllStandardError().toStdString();
        const auto [outroBanco, outraData] = mostrado(alvo);
        EXPECT_EQ(outroBanco, bancorelatorios::Nome());
        EXPECT_TRUE(agora(outraData)) << outraData.toStdString();
    }

    // A dump cut short has no last line: the database still shows, the date is unknown.
    QFile inteiro(copia);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    // The first half keeps the header that names the database but loses the closing line that
    // holds the date.
    const QString cortado = Arquivo("cortado.sql", inteiro.read(inteiro.size() / 2));
    EXPECT_EQ(mostrado(cortado), std::pair(bancorelatorios::Nome(), QStringLiteral("desconhecido")));
}

TEST_F(FormsBackup, RestoreQueFalhaEhMostrado)
{
    // The name follows the program's own pattern, so the form accepts the file and the failure
    // comes only when its contents are run.
    const QString dump = Arquivo("QUEBRADO 20260101 000000.sql", "isto não é SQL;\n");
    TfrmRestore f;
    ScriptedPrompts p;
    p.ExpectFile(ui::PromptKind::OpenFile, dump);
    f.BitBtn1Click();
    p.ExpectMessage("serão substituídos", ui::IdYes);
    p.ExpectMessage("O restore não foi concluído.");
    EXPECT_FALSE(f.btnRestoreClick());
    // The last prompt is the failure message, and it must be shown as an error rather than as
    // plain information.
    EXPECT_EQ(p.Shown().last().Flags, ui::MbIconError);
}

} // namespace
