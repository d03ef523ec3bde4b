#include "Arredondamento.h"

#include <QString>
#include <gtest/gtest.h>
#include <limits>

namespace
{

struct Caso {
    qint64 escala4;
    int casas;
    qint64 esperado;
};

TEST(Arredondamento, RegrasDaNorma)
{
    const Caso casos[] = {
        {12340, 2, 12300},                                            // 1,2340: next digit 4 keeps
        {12360, 2, 12400},                                            // 1,2360: next digit 6 raises
        {12351, 2, 12400},                                            // 1,2351: 5 followed by non-zero raises
        {12350, 2, 12400},                                            // 1,2350: 5 then zeros, kept digit 3 odd raises
        {12450, 2, 12400},                                            // 1,2450: 5 then zeros, kept digit 4 even keeps
        {12250, 2, 12200},   {15000, 0, 20000},                       // 1,5 -> 2
        {25000, 0, 20000},                                            // 2,5 -> 2
        {24999, 0, 20000},   {25001, 0, 30000},   {99950, 2, 100000}, // carry into the units
        {-12350, 2, -12400},                                          // negatives as their magnitude
        {-12450, 2, -12400}, {-25000, 0, -20000}, {12345, 3, 12340},  // 5 at the last place, kept 4 even
        {12355, 3, 12360},   {12345, 4, 12345},                       // nothing to drop
        {0, 2, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(br::ArredondarABNT(c.escala4, c.casas), c.esperado) << c.escala4 << " " << c.casas;
}

TEST(Arredondamento, OutrasEscalas)
{
    EXPECT_EQ(br::ArredondarABNT(qint64(123500001), 8, 2), qint64(124000000)); // 1,23500001
    EXPECT_EQ(br::ArredondarABNT(qint64(123500000), 8, 2), qint64(124000000));
    EXPECT_EQ(br::ArredondarABNT(qint64(123450000), 8, 2), qint64(123000000)); // only the first dropped digit counts
    EXPECT_EQ(br::ArredondarABNT(qint64(124500000), 8, 2), qint64(124000000));
    EXPECT_EQ(br::ArredondarABNT(qint64(125), 2, 5), qint64(125));
}

TEST(Arredondamento, EscalasGrandesERecusaDoQueNaoCabe)
{
    const qint64 maximo = std::numeric_limits<qint64>::max(); // 9223372036854775807
    const qint64 minimo = std::numeric_limits<qint64>::min();
    EXPECT_EQ(br::ArredondarABNT(qint64(4999999999999999999), 19, 0), 0);
    EXPECT_EQ(br::ArredondarABNT(qint64(5000000000000000000), 19, 0), 0) << "5 then zeros, kept 0 even";
    EXPECT_EQ(br::ArredondarABNT(maximo, 25, 2), 0);
    EXPECT_EQ(br::ArredondarABNT(minimo, 40, 0), 0);
    EXPECT_EQ(br::ArredondarABNT(qint64(1234567890123456789), 18, 0), qint64(1000000000000000000));
    EXPECT_EQ(br::ArredondarABNT(maximo, 4, 4), maximo);
    EXPECT_EQ(br::ArredondarABNT(maximo - 7, 1, 0), maximo - 7);
    EXPECT_EQ(br::ArredondarABNT(maximo, 18, 0), qint64(9000000000000000000));
    // Rounding up past the largest 64-bit value is refused, never wrapped.
    EXPECT_THROW(br::ArredondarABNT(maximo, 19, 0), std::overflow_error);
    EXPECT_THROW(br::ArredondarABNT(minimo, 19, 0), std::overflow_error);
    EXPECT_THROW(br::ArredondarABNT(maximo, 1, 0), std::overflow_error);
}

TEST(Arredondamento, ValoresReais)
{
    // 2.675 is held as 2.67499999...; it must round as the decimal it stands for.
    EXPECT_EQ(br::ArredondarABNTParaEscala4(2.675, 2), 26800);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(2.665, 2), 26600);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(2.66500001, 2), 26700);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(-0.125, 2), -1200);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(1234567.89, 1), 12345679000);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(0.00015, 4), 2);
    EXPECT_EQ(br::ArredondarABNTParaEscala4(7.0, 2), 70000);
    EXPECT_DOUBLE_EQ(br::ArredondarABNTReal(1.005, 2), 1.0);
    EXPECT_DOUBLE_EQ(br::ArredondarABNTReal(1.015, 2), 1.02);
}

TEST(Arredondamento, ValoresReaisGrandes)
{
    // Past 10^11 fifteen significant digits no longer hold four decimals.
    struct {
        double valor;
        int casas;
        qint64 esperado;
    } casos[] = {
        {123456789012.3456, 4, 1234567890123456},    {123456789012.3456, 2, 1234567890123500},
        {-123456789012.3456, 3, -1234567890123460},  {99999999999.99995, 4, 1000000000000000},
        {12345678901234.56, 4, 123456789012345600},  {900000000000000.0, 2, 9000000000000000000},
        {922337203685477.5, 4, 9223372036854775000},
    };
    for (const auto &c : casos)
        EXPECT_EQ(br::ArredondarABNTParaEscala4(c.valor, c.casas), c.esperado)
            << qPrintable(QString::number(c.valor, 'f', 4));
    // What does not fit four decimals in 64 bits is refused, never wrapped.
    for (double v : {922337203685478.0, -1e15, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(br::ArredondarABNTParaEscala4(v, 2), std::overflow_error) << v;
}

} // namespace
