#include "Arredondamento.h"

#include <gtest/gtest.h>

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

} // namespace
