/*
 * Exercises the program-level helpers: version comparison, program identity, file search, the log,
 * the status label and package extraction. Tests that touch the disk work in a temporary folder.
 * The Log fixture redirects the program folder there, since GravarLog builds its path from it. The
 * program folder and the status label are state shared by the whole process, so the tests reset
 * them when they finish.
 */
#include "UGetSerial.h"

#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "UMensagem.h"
#include "UpdatePackage.h"

#include "Printers.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UGetSerial, VersionComparisonIsNumericOverEveryComponent)
{
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"1.2.10.141", "1.2.9.200", 1}, {"1.2.9.200", "1.2.10.141", 2},
        {"2.0.0.0", "2.0.0.0", 0},      {"01.2.3.4", "1.2.3.4", 0}, // same value written differently
        {"1.2.3.4.5", "1.2.3.4.6", 2},                              // a fifth component counts
        {"1.2.10", "1.2.10.0", 0},                                  // a missing component is 0
        {"1.2.10.1", "1.2.10", 1},      {"0.0.0.0", "1.0.0.0", 2},
        {"10.0.0.0", "9.99.99.99", 1},  {"1.2.", "1.2.0", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompararVersoes(c.a, c.b), c.expected);
    }
    // A component that is not a number throws once the texts differ.
    EXPECT_THROW(CompararVersoes("1.a.0", "1.2.0"), std::invalid_argument);
    EXPECT_EQ(CompararVersoes("x.y", "x.y"), 0); // identical texts are equal before any conversion
}

TEST(UGetSerial, ProgramValuesAndIdentity)
{
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetCodigoModulo(self), "LRVT");
    // Compared as versions and not as texts, so a different way of writing the same number does
    // not matter.
    EXPECT_EQ(CompararVersoes(GetVersaoArquivo(self), GetInfoVersao("FileVersion", self)), 0);
    EXPECT_EQ(GetVersaoArquivo("/no/such/file"), "");
    const QString id = GetSerialMaquina();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_FALSE(id.contains(' '));
    EXPECT_EQ(id, id.toUpper());
    // The identifier must stay the same from call to call.
    EXPECT_EQ(GetSerialMaquina(), id);
}

TEST(UGetSerial, FileSearchIsExactAndLastMatchWins)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/MySQL/bin");
    QDir().mkpath(root + "/Outro");
    // The two names differ only in case, and opening for writing is enough to create each empty
    // file.
    for (const QString &p : {root + "/MySQL/bin/mysqldump.exe", root + "/Outro/MYSQLDUMP.EXE"})
        QFile(p).open(QIODevice::WriteOnly);

    // Only the lower-case file matches, although it lies two folders below the root.
    EXPECT_EQ(ProcurarArquivo(root, "mysqldump.exe", true), root + "/MySQL/bin/mysqldump.exe");
    // With false the file further down is not found, and the text passed last comes back
    // unchanged.
    EXPECT_EQ(ProcurarArquivo(root, "mysqldump.exe", false, "antes"), "antes");
    EXPECT_EQ(ProcurarArquivo(root + "/Outro", "mysqldump.exe", true), "");
    EXPECT_EQ(ProcurarArquivo(root + "/nada", "mysqldump.exe", true), "");

    // Now two files match exactly. The order in which folders are visited is not fixed, so either
    // path is accepted.
    QFile(root + "/Outro/mysqldump.exe").open(QIODevice::WriteOnly);
    const QString found = ProcurarArquivo(root, "mysqldump.exe", true);
    EXPECT_TRUE(found == root + "/MySQL/bin/mysqldump.exe" || found == root + "/Outro/mysqldump.exe");
}

namespace
{

// Each test gets a new fixture object and so an empty folder. The program folder is reset in
// TearDown, which runs before the member dir is destroyed and its folder removed.
class Log : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    void SetUp() override { os::SetProgramFolder(dir.path()); }
    void TearDown() override { os::SetProgramFolder({}); }
    // Requires a line break after the last line too, then drops the empty piece that split leaves
    // behind it. EXPECT is used because ASSERT works only in functions that return void.
    static QStringList Lines(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString all = QString::fromLocal8Bit(f.readAll());
        EXPECT_TRUE(all.endsWith("\r\n"));
        return all.split("\r\n", Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(Log, DailyErrorLogBesideTheProgram)
{
    const QString today = QDate::currentDate().toString("yyyy_MM_dd");
    const QString path = GravarLog("Falha: conexão recusada");
    EXPECT_EQ(path, dir.path() + "/Log/Erros" + TituloAplicacao() + " " + today + ".txt");
    // A name made of spaces counts as no name, so this line joins the first one in the daily file.
    GravarLog("segunda linha", false, "   ");
    const QStringList lines = Lines(path);
    ASSERT_EQ(lines.size(), 2);
    // The name holds today's date, so a line carries the time only.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d  Falha: conexão recusada$").match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("  segunda linha"));
}

// Today's date is recognised in four spellings: yyyy_MM_dd, yyyyMMdd, dd_MM_yyyy and ddMMyyyy. The
// name with 2001_01_05 does hold a date, but not today's, so its line carries the full date.
TEST_F(Log, DatePrefixOnlyWhenTheNameLacksTodayAndModeOneRewrites)
{
    const QDate today = QDate::currentDate();
    const struct {
        QString name;
        bool timeOnly;
    } cases[] = {
        {"PostError " + today.toString("yyyy_MM_dd") + ".txt", true},
        {"x" + today.toString("yyyyMMdd") + ".log", true},
        {today.toString("dd_MM_yyyy") + ".txt", true},
        {"a" + today.toString("ddMMyyyy"), true},
        {"PostError 2001_01_05.txt", false},
        {"geral.txt", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString line = Lines(GravarLog("texto", false, c.name)).last();
        const QString pattern =
            c.timeOnly ? "^\\d\\d:\\d\\d:\\d\\d  texto$" : "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d  texto$";
        EXPECT_TRUE(QRegularExpression(pattern).match(line).hasMatch()) << line.toStdString();
    }
    // Mode 1 replaces the content and adds no time: after both calls the file holds just "única".
    GravarLog("primeira", false, "sql.txt", 1);
    const QString path = GravarLog("única", false, "sql.txt", 1);
    EXPECT_EQ(Lines(path), QStringList{"única"});
}

TEST_F(Log, ShownTextBreaksAfterEachColon)
{
    testsupport::ScriptedPrompts prompts;
    // The break follows the space after each colon, so the space stays at the end of the line. The
    // expected message is announced before the call that shows it.
    prompts.ExpectMessage("Erro: \rTabela: \rclientes");
    GravarLog("Erro: Tabela: clientes", true, "mostrado.txt");
    EXPECT_EQ(prompts.Shown().at(0).Flags, ui::MbIconWarning);
    EXPECT_EQ(prompts.Shown().at(0).Caption, TituloAplicacao());
}

TEST(UGetSerial, StatusLineShowsTheTextAndForgetsAFreedLabel)
{
    AtualizaStatus("sem rótulo"); // no label: nothing happens
    auto *label = new QLabel;
    label->show();
    SetLabelStatus(label);
    AtualizaStatus("Estabelecendo Conexão");
    EXPECT_EQ(label->text(), "Estabelecendo Conexão");
    delete label;
    AtualizaStatus("Verificando versão do banco de dados"); // the freed label is not touched
    // Leaves no label set for the tests that run later.
    SetLabelStatus(nullptr);
}

TEST(UGetSerial, UnpacksAPackageWithItsProgressWindow)
{
    QTemporaryDir dir;
    const QString package = dir.filePath("LRVT.zip");
    // The folder part of an entry name is dropped: bin\Escritorio is unpacked as Escritorio
    // directly in the target folder.
    os::WritePackage(package, {{"bin\\Escritorio", "programa"}, {"Leiame.txt", "texto"}});
    DescompactarArquivos(package, dir.path());
    QFile f(dir.filePath("Escritorio"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "programa");
    EXPECT_EQ(MD5Arquivo(dir.filePath("Leiame.txt")), "62059A74E9330E9DC2F537F712B8797C"); // md5("texto")

    QFile bad(dir.filePath("ruim.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The data decompresses correctly but is not a valid package, so the error must come from
    // reading its content. The length 8 is given because the bytes include zeros, at which a plain
    // C string would end.
    bad.write(os::ZlibCompress(QByteArray("\x01\x00\x00\x00\xff\xff\xff\x7f", 8)));
    bad.close();
    EXPECT_THROW(DescompactarArquivos(dir.filePath("ruim.zip"), dir.path()), std::runtime_error);
}
