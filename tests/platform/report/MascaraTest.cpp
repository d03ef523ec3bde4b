/*
 * Checks FormatarValor against masks, values and expected texts, first for numbers and then for
 * dates. Number masks use a comma for thousands and a point for decimals, while the text comes out
 * with the two swapped, as Brazilian reports write them.
 */
#include "Mascara.h"
#include "Currency.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace rpt;

TEST(Mascara, NumerosComoOsRelatoriosEscrevem)
{
    // FromRaw counts ten-thousandths, so 26750 is 2.6750 and two decimals give 2,68. A value that
    // rounds to zero loses its sign, as -0.001 does, and a null value gives an empty text.
    struct Caso {
        const char *mascara;
        QVariant valor;
        const char *esperado;
    } casos[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"R$ ###,###,##0.00", 1234567.891, "R$ 1.234.567,89"},
        {"R$ ###,###,##0.00", 0.0, "R$ 0,00"},
        {"#,##0.00", -5.0, "-5,00"},
        {"#,##0.00", -0.001, "0,00"},
        {"0.00;(0.00);zero", -5.0, "(5,00)"},
        {"0.00;(0.00);zero", 0.0, "zero"},
        {"00000", 42, "00042"},
        {"#,##0", qint64(1234567), "1.234.567"},
        {"0.0#", 2.5, "2,5"},
        {"0.0#", 2.567, "2,57"},
        {"\"Total: \"#,##0.00", 10.0, "Total: 10,00"},
        {"#,##0.00", QVariant::fromValue(Currency::FromRaw(26750)), "2,68"},   // exact half goes up
        {"#,##0.00", QVariant::fromValue(Currency::FromRaw(-26750)), "-2,68"}, // and away from zero below
        {"#,##0.00", QVariant::fromValue(Currency(qint64(9876543))), "9.876.543,00"},
        {"", QVariant::fromValue(Currency::FromRaw(15000)), "1,5"},
        {"#,##0.00", QVariant(), ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mascara);
        EXPECT_EQ(FormatarValor(c.valor, QString::fromUtf8(c.mascara)), QString::fromUtf8(c.esperado));
    }
}

TEST(Mascara, DatasComOsCodigosDoDelphi)
{
    const QDateTime dt(QDate(2026, 12, 14), QTime(20, 15, 7));
    // After dd/ the mm is the month, 12 here, and nn is the minutes, 15.
    EXPECT_EQ(FormatarValor(dt, "dd/mm/yyyy hh:nn:ss"), "14/12/2026 20:15:07");
    EXPECT_EQ(FormatarValor(dt, "hh:mm"), "20:15"); // m after an hour is minutes
    EXPECT_EQ(FormatarValor(dt.date(), "mmmm 'de' yyyy"), "dezembro de 2026");
    EXPECT_EQ(FormatarValor(dt.date(), ""), "14/12/2026");
}
