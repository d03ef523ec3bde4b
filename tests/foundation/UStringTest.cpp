/*
 * Pins down the text, date, control and scrambling helpers, largely through tables of inputs and
 * expected results. Each table row runs under SCOPED_TRACE, so a failure names the input that
 * caused it. Rows for bad input compare the exact message, which makes the wording part of the
 * contract. The two widget classes near the end are declared in this source file, so its generated
 * moc code is included on the last line.
 */
#include "UString.h"
#include "uHelpers.h"

#include "Printers.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

// The key ends at "]" and starts after "[", or at the start of the text if there is no "[".
// ExtrairDescricao gives the text after the brackets for 0, the text before them for 1 and an
// empty text for 2. "Maria [3] " therefore gives key "3", an empty text 0 and "Maria" as text 1.
// Without a key GetCodigo returns the number -1, otherwise the key as text.
TEST(ChoiceItems, KeysAndTextsAreReadByTheBrackets)
{
    const struct {
        QString item, code, text0, text1;
        QVariant getCodigo;
    } cases[] = {
        {"[12]  Fiscal", "12", "Fiscal", "", QVariant("12")},
        {"Maria [3] ", "3", "", "Maria", QVariant("3")},
        {"[7] ", "7", "", "", QVariant("7")},
        {"- Todos", "", "", "", QVariant(-1)},
        {"[3] Nenhuma", "3", "Nenhuma", "", QVariant("3")},
        {"12] sem abertura", "12", "sem abertura", "", QVariant("12")},
        {"", "", "", "", QVariant(-1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        EXPECT_EQ(ExtrairCodigo(c.item), c.code);
        EXPECT_EQ(ExtrairDescricao(c.item, 0), c.text0);
        EXPECT_EQ(ExtrairDescricao(c.item, 1), c.text1);
        EXPECT_EQ(ExtrairDescricao(c.item, 2), "");
        EXPECT_EQ(TTextoHelper::GetCodigo(c.item), c.getCodigo);
    }
}

TEST(ChoiceItems, IndexOfKeyComparesTheBracketedKeyExactly)
{
    const QStringList keyFirst = {"- Todos", "[1]  Fiscal", "[2]  Pessoal", "[12]  Contábil"};
    const QStringList keyLast = {"- Todos", "Fiscal [1] ", "Pessoal [2] "};
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "2", 0), 2);
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "12", 0), 3);
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "012", 0), 0); // "[12]" is not "[012]"
    // The third argument is the result when the key is not found.
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "9", 5), 5);
    EXPECT_EQ(IndiceDoCodigo(keyLast, "2", -1, true), 2);
    // With false the key is expected at the start of the item, so "Pessoal [2] " does not match.
    EXPECT_EQ(IndiceDoCodigo(keyLast, "2", -1, false), -1);
    // An empty list gives -1, not the 4 passed for an unknown key.
    EXPECT_EQ(IndiceDoCodigo({}, "2", 4), -1);
    // With the heading option an unknown key falls on the heading item.
    EXPECT_EQ(IndiceDoCodigo(keyFirst, "9", 5, false, true), 0);
    // The first item has a key of its own and is no heading, so the passed 5 is returned.
    EXPECT_EQ(IndiceDoCodigo({"[1]  Fiscal", "[2]  Pessoal"}, "9", 5, false, true), 5);
}

TEST(Texts, PaddingAndCutting)
{
    EXPECT_EQ(CompletarEsquerda("123", "0", 6), "000123");
    // A text longer than the width is returned whole, never cut.
    EXPECT_EQ(CompletarEsquerda("1234567", "0", 6), "1234567");
    EXPECT_EQ(CompletarEsquerda("1", "ab", 3), "abab1"); // each copy counts as one position
    EXPECT_EQ(CompletarDireita("ab", ".", 5), "ab...");
    EXPECT_EQ(CompletarDireita("abcdef", ".", 5), "abcdef");
    // Five positions are free and 5 / 2 = 2 go on each side, so the result has 7 characters
    // instead of 8. With false the right side is left out.
    EXPECT_EQ(Centralizar("abc", "*", 8, true), "**abc**"); // the odd position is dropped
    EXPECT_EQ(Centralizar("abc", "*", 8, false), "**abc");
    // One free position halves to 0, so nothing is added.
    EXPECT_EQ(Centralizar("abc", "*", 4, true), "abc");
    EXPECT_EQ(Esquerda("abcdef", 2), "ab");
    EXPECT_EQ(Esquerda("abcdef", 0), "");
    EXPECT_EQ(Direita("abcdef", 2), "ef");
    // A count beyond the length gives the whole text, and a negative one gives an empty text.
    EXPECT_EQ(Direita("abc", 9), "abc");
    EXPECT_EQ(Direita("abc", -1), "");
    EXPECT_EQ(EntreCrases("tabela"), "`tabela`");
}

TEST(Texts, FiltersAndCounts)
{
    EXPECT_EQ(RemoveCaracteresEspeciais(" (a.b)-c/d ", false), "abcd");
    EXPECT_EQ(RemoveCaracteresEspeciais(" 12.345.678/0001-90 ", false), "12345678000190");
    EXPECT_EQ(RemoveCaracteresEspeciais("Rua {A} [B], nº 5", true), "RuaABn5");
    EXPECT_EQ(RemoveAcentos("Ação São João Ênio Ü ç"), "Acao Sao Joao Enio U c");
    // Each of these signs becomes one space, so the 22 characters stay 22 and columns keep their
    // positions.
    EXPECT_EQ(RemoveAcentos("Nº 1ª & 2º §3 R£ ¹²³¢¬"), "N  1    2   3 R       ");
    EXPECT_EQ(SomenteNumeros("R$ 1.234,56"), "123456");
    EXPECT_EQ(SomenteNumeros("R$ 1.234,56", {",", "."}), "1.234,56");
    // The kept spaces would leave "  1  "; the result is trimmed at both ends.
    EXPECT_EQ(SomenteNumeros(" a 1 b ", {" "}), "1");
    EXPECT_EQ(ContarCaractere("a;b;;c", ";"), 3);
    EXPECT_EQ(ContarCaractere("abc", ""), 0);
    // Positions count from 1, and 0 means not found. In "aaaa" the text "aa" starts at 1, 2 and 3,
    // so the third occurrence is at 3.
    EXPECT_EQ(PosicaoOcorrencia("aaaa", "aa", 3), 3); // overlapping occurrences count
    EXPECT_EQ(PosicaoOcorrencia("a;b;c", ";", 2), 4);
    EXPECT_EQ(PosicaoOcorrencia("a;b;c", ";", 3), 0);
    EXPECT_EQ(PosicaoOcorrencia("a;b;c", ";", 0), 0);
}

TEST(Texts, SplitAndJoin)
{
    QStringList list{"x"};
    // The result is the size of the whole list: one old item plus "a", "b" and the empty part
    // after the last separator.
    EXPECT_EQ(SepararTexto(';', "a;b;", list), 4); // the list is not emptied first
    EXPECT_EQ(list, (QStringList{"x", "a", "b", ""}));
    QStringList empty;
    // An empty text adds no part at all, not one empty part.
    EXPECT_EQ(SepararTexto(';', "", empty), 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(JuntarTexto(';', {"a", "b", ""}), "a;b;");
    EXPECT_EQ(JuntarTexto(';', {}), "");
    QVector<QString> array{"old"};
    // Unlike SepararTexto, this replaces the old content.
    ListaParaArray({"a", "b"}, array);
    EXPECT_EQ(array, (QVector<QString>{"a", "b"}));
}

// A day that lands on a weekend moves on to Monday before counting continues. From Monday 10, four
// days lead to Friday 14, and the fifth falls on Saturday 15 and becomes Monday 17. The skip
// applies even when 0 days are added, and the time of day is kept.
TEST(Dates, SomarDiasSkipsWeekends)
{
    const QTime t(14, 30);
    const QDate friday(2023, 4, 7), saturday(2023, 4, 8), sunday(2023, 4, 9), monday(2023, 4, 10);
    const struct {
        QDate start;
        int days;
        bool skip;
        QDate expected;
    } cases[] = {
        {friday, 1, true, monday},
        {friday, 2, true, QDate(2023, 4, 11)},
        {friday, 1, false, saturday},
        {saturday, 0, true, monday},
        {sunday, 0, true, monday},
        {saturday, 0, false, saturday},
        {saturday, 1, true, QDate(2023, 4, 10)}, // Sunday moves on to Monday
        {monday, 5, true, QDate(2023, 4, 17)},
        {saturday, -1, true, saturday}, // negative counts: start unchanged
        {QDate(2023, 12, 29), 1, true, QDate(2024, 1, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString() + " + " + std::to_string(c.days));
        EXPECT_EQ(SomarDias(QDateTime(c.start, t), c.days, c.skip), QDateTime(c.expected, t));
    }
}

TEST(Dates, TextoParaDataFollowsThePattern)
{
    const int year = QDate::currentDate().year();
    // A two-digit year takes the current century: in 2025, 2025 / 100 * 100 + 23 is 2023. A day or
    // month that is zero, unreadable or absent from the pattern becomes 1, and year 0000 becomes
    // the current year. A wholly blank text gives a null date. Pattern letters may be in either
    // case, and the time part is ignored.
    const struct {
        const char *pattern, *text;
        QDate expected;
    } good[] = {
        {"dd/mm/yy", "03/04/23", QDate(year / 100 * 100 + 23, 4, 3)},
        {"dd/mm/yyyy", "03/04/2023", QDate(2023, 4, 3)},
        {"dd/mm/yyyy", "00/00/0000", QDate(year, 1, 1)},
        {"yyyymmdd", "20240229", QDate(2024, 2, 29)},
        {"DD/MM/YYYY hh:nn", "15/08/2022 10:20", QDate(2022, 8, 15)},
        {"dd/mm/yyyy", "          ", QDate()},
        {"mm/yyyy", "xx/2021", QDate(2021, 1, 1)},
    };
    for (const auto &c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextoParaData(c.pattern, c.text), c.expected);
    }
    // Text and pattern must have the same length. The rows with too many pattern letters use texts
    // of matching length, so that the message about the digits is the one reached.
    const struct {
        const char *pattern, *text, *message;
    } bad[] = {
        {"dd/mm/yyyy", "31/02/2023", "Não é uma data válida."},
        {"dd/mm/yyyy", "3/4/23", "O formato não confere com a string."},
        {"dd/mm/yyyy", "", "O formato não confere com a string."},
        {"ddd/mm/yyyy", "003/04/2023", "O dia deve conter ate 2 dígitos."},
        {"dd/mmm/yyyy", "03/004/2023", "O mês deve conter ate 2 dígitos."},
        {"dd/mm/yyy", "03/04/023", "O ano deve conter 2 ou 4 dígitos."},
        {"dd/mm/yyyy", "03/13/2023", "Não é uma data válida."},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.text);
        try {
            TextoParaData(c.pattern, c.text);
            // Reached only if nothing was thrown; the failure is recorded and the loop goes on to
            // the next row.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
}

TEST(Dates, TextoParaHoraAndTheSum)
{
    EXPECT_EQ(TextoParaHora("hh:nn:ss", "14:05:09"), QTime(14, 5, 9));
    EXPECT_EQ(TextoParaHora("hh:nn", "  :30"), QTime(0, 30));
    // A blank time is midnight, while a blank date makes the combined value below invalid.
    EXPECT_EQ(TextoParaHora("hh:nn", "     "), QTime(0, 0));
    // Both parts are read with the same pattern, where mm is the month and nn the minutes.
    EXPECT_EQ(TextoParaDataHora("dd/mm/yyyy hh:nn", "03/04/2023 14:05"), QDateTime(QDate(2023, 4, 3), QTime(14, 5)));
    EXPECT_FALSE(TextoParaDataHora("dd/mm/yyyy hh:nn", "                ").isValid());
    const struct {
        const char *pattern, *text, *message;
    } bad[] = {
        {"hh:nn", "25:00", "Não é uma hora válida."},
        {"hh:nn", "10:60", "Não é uma hora válida."},
        {"hhh:nn", "010:00", "A hora deve conter ate 2 dígitos."},
        {"hh:nnn", "10:005", "Os minutos devem conter ate 2 dígitos."},
        {"hh:nn:sss", "10:00:005", "Os segundos devem conter ate 2 dígitos."},
        {"hh:nn", "1:00", "O formato não confere com a string."},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.text);
        try {
            TextoParaHora(c.pattern, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
    }
}

namespace
{
// A descendant with its own class name no longer counts as its base.
class TComboBoxEx2 : public QComboBox
{
    Q_OBJECT
};
// Without its own Q_OBJECT this class would report the Qt class name of its base.
class TComboBoxFilho : public TComboBoxEx2
{
    Q_OBJECT
};
} // namespace

// The function answers whether the control is not of the given kinds, so false means a match.
// Kinds can be combined, and one match is enough: memo fits tcListaEditor but not tcMemoDados. A
// mask of 0 matches nothing and gives true, while a null control gives false.
TEST(Controls, KindIsTheExactClassName)
{
    TComboBoxEx2 combo;
    TComboBoxFilho child;
    QComboBox editable;
    // The inner edit exists only in an editable combo; otherwise lineEdit() would be null, and the
    // check below would pass without testing it.
    editable.setEditable(true);
    QPlainTextEdit memo;
    QTableView grid;
    QLineEdit edit;
    EXPECT_FALSE(ControleNaoEhDoTipo(&combo, tcListaEditor));
    EXPECT_TRUE(ControleNaoEhDoTipo(&child, tcListaEditor));
    EXPECT_FALSE(ControleNaoEhDoTipo(editable.lineEdit(), tcListaEditor)); // the combo's inner edit
    EXPECT_FALSE(ControleNaoEhDoTipo(&memo, tcListaEditor | tcGrade));
    EXPECT_FALSE(ControleNaoEhDoTipo(&grid, tcListaEditor | tcGrade));
    EXPECT_TRUE(ControleNaoEhDoTipo(&edit, tcListaEditor | tcGrade));
    EXPECT_FALSE(ControleNaoEhDoTipo(&edit, tcTexto));
    EXPECT_TRUE(ControleNaoEhDoTipo(&memo, tcMemoDados));
    EXPECT_TRUE(ControleNaoEhDoTipo(&combo, 0));
    EXPECT_FALSE(ControleNaoEhDoTipo(nullptr, tcGrade));
}

TEST(Scrambler, EveryTableCharacterIsReplacedAndReadsBack)
{
    // Includes "~" before a space and before a digit, as well as accented letters, so that these
    // must survive the round trip too.
    const QString text = "~ !\"#$%&'()*+,/:;<=>? abc~0 ÇÃ 12";
    const QString scrambled = EmbaralharTexto(text);
    for (QChar c : QStringLiteral(" !\"#$%&'()*+,/:;<=>?"))
        EXPECT_FALSE(scrambled.contains(c)) << QString(c).toStdString();
    EXPECT_EQ(DesembaralharTexto(scrambled), text);
    // Plain letters and digits pass through unchanged.
    EXPECT_EQ(EmbaralharTexto("abcXYZ019"), "abcXYZ019");
}

#include "UStringTest.moc"
