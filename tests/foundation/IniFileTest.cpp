/*
 * Checks an INI reader and writer that edits the file in place, and the conversion between Delphi
 * day numbers and Qt dates. Reading ignores case and uses the first match. Writing changes only
 * the lines concerned, so comments, spelling, order and line endings of a hand-edited file
 * survive; the tests prove this by comparing the raw bytes on disk, read with Ler().
 */
#include "UDataDelphi.h"
#include "UIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Gives empty bytes when the file cannot be opened, so a comparison with expected content fails
// instead of crashing.
QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    // On failure this leaves only the helper, before anything is written; the calling test goes
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Collects the awkward cases: a repeated key, blanks around the equals sign, a value ending in a
// backslash, quoted and empty values, comments, and a section name repeated in other case.
const QByteArray kFixture = "; written by hand\r\n"
                            "[InfoGeral]\r\n"
                            "idCaixa = 7 \r\n"
                            "Caminho=C:\\Sistema\\novo\\\r\n"
                            "idCaixa=8\r\n"
                            "\r\n"
                            "[Outra Coisa]\r\n"
                            "; a comment that must survive\r\n"
                            "x=\"entre aspas\"\r\n"
                            "vazio=\r\n"
                            "\r\n"
                            "[infogeral]\r\n"
                            "depois=1\r\n";

TEST(IniFile, LeituraSemDiferencaDeCaixa)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("a.cfg");
    Escrever(arq, kFixture);
    const TIniFile ini(arq);
    EXPECT_EQ(ini.ReadString("infogeral", "IDCAIXA", "0"), "7"); // blanks around dropped, first wins
    EXPECT_EQ(ini.ReadString("InfoGeral", "caminho"), "C:\\Sistema\\novo\\");
    EXPECT_EQ(ini.ReadString("outra coisa", "x"), "\"entre aspas\"");
    // A key with nothing after the equals sign exists, so its empty value wins over the default.
    EXPECT_EQ(ini.ReadString("Outra Coisa", "vazio", "padrao"), "");
    EXPECT_EQ(ini.ReadString("Outra Coisa", "falta", "padrao"), "padrao");
    EXPECT_EQ(ini.ReadString("InfoGeral", "depois", "-"), "-"); // only the first section of a name
    EXPECT_TRUE(ini.SectionExists("OUTRA COISA"));
    EXPECT_TRUE(ini.ValueExists("Outra Coisa", "VAZIO"));
    EXPECT_FALSE(ini.ValueExists("Outra Coisa", "; a comment that must survive"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"InfoGeral", "Outra Coisa"}));
    EXPECT_EQ(ini.ReadSection("infogeral"), QStringList({"idCaixa", "Caminho"}));
}

TEST(IniFile, GravacaoPreservaOResto)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("a.cfg");
    Escrever(arq, kFixture);
    TIniFile ini(arq);

    ini.WriteString("INFOGERAL", "IDCAIXA", "9");       // existing key: keeps its spelling
    ini.WriteString("outra coisa", "novo", "D:\\a\\b"); // new key: before the blank separator
    ini.WriteString("Nova", "chave", "valor");          // new section at the end
    QByteArray esperado = kFixture;
    // Rewriting a key also drops the blanks around its equals sign, and the later duplicate
    // idCaixa=8 is left alone.
    esperado.replace("idCaixa = 7 ", "idCaixa=9");
    esperado.replace("vazio=\r\n", "vazio=\r\nnovo=D:\\a\\b\r\n");
    esperado += "\r\n[Nova]\r\nchave=valor\r\n";
    EXPECT_EQ(Ler(arq), esperado);

    ini.DeleteKey("Nova", "CHAVE");
    ini.EraseSection("OUTRA coisa");
    EXPECT_FALSE(ini.SectionExists("Outra Coisa"));
    // Removing its only key leaves the section header in place.
    EXPECT_TRUE(ini.SectionExists("Nova"));
    EXPECT_EQ(ini.ReadString("InfoGeral", "Caminho"), "C:\\Sistema\\novo\\");
    EXPECT_TRUE(Ler(arq).startsWith("; written by hand\r\n"));
}

TEST(IniFile, ArquivoNovoAnsiEErros)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("novo.cfg");
    TIniFile ini(arq);
    EXPECT_EQ(ini.ReadString("a", "b", "d"), "d");
    EXPECT_FALSE(ini.FileExists()); // reading never creates the file
    ini.WriteString("Sec", "nome", "Conceição");
    // A new file is written in UTF-8 with plain line feeds, whereas the fixture above kept its
    // carriage returns.
    EXPECT_EQ(Ler(arq), QString("[Sec]\nnome=Conceição\n").toUtf8());
    EXPECT_EQ(TIniFile(arq).ReadString("sec", "NOME"), "Conceição");

    // A file of an older Windows program, in the ANSI code page.
    const QString ansi = dir.filePath("ansi.cfg");
    // The bytes e7 and e3 here do not form valid UTF-8, which lets the reader tell that the file
    // is in the ANSI code page.
    Escrever(ansi, QByteArray("[E]\r\nnome=Concei\xe7\xe3o\r\n"));
    EXPECT_EQ(TIniFile(ansi).ReadString("E", "nome"), "Conceição");

    // A line break in a value or an equals sign in a key would be read back as something else, so
    // both are refused before the file is touched.
    EXPECT_THROW(ini.WriteString("Sec", "nome", "duas\nlinhas"), std::runtime_error);
    EXPECT_THROW(ini.WriteString("Sec", "a=b", "x"), std::runtime_error);
    EXPECT_EQ(TIniFile(arq).ReadString("sec", "NOME"), "Conceição"); // unchanged

    TIniFile semPasta(dir.filePath("nao/existe/x.cfg"));
    EXPECT_THROW(semPasta.WriteString("a", "b", "c"), std::runtime_error);
}

TEST(DataDelphi, NumerosDeDias)
{
    EXPECT_EQ(DiasDelphiParaData(0), QDate(1899, 12, 30));
    EXPECT_EQ(DiasDelphiParaData(45356), QDate(2024, 3, 5));
    EXPECT_EQ(DataParaDiasDelphi(QDate(2024, 3, 5)), 45356);
    EXPECT_EQ(DataParaDiasDelphi(QDate(1899, 12, 29)), -1);
    // An invalid date gives 0, the same number as 1899-12-30, so the two cannot be told apart
    // afterwards.
    EXPECT_EQ(DataParaDiasDelphi(QDate()), 0);
    EXPECT_EQ(DelphiParaDataHora(45356.75), QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    // In negative numbers the whole part counts days back but the fraction still runs forward from
    // midnight: -1.25 is one day before 1899-12-30, at a quarter of the day, 06:00.
    EXPECT_EQ(DelphiParaDataHora(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DataHoraParaDelphi(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_DOUBLE_EQ(DataHoraParaDelphi(QDateTime(QDate(2024, 3, 5), QTime(12, 0))), 45356.5);
}

} // namespace
