/*
 * Checks the translation of Delphi edit masks into Qt input masks, and the way back from displayed
 * text to stored value. TraduzirMascara splits the mask into pattern, literal flag and blank
 * character; ValorDaMascara uses the last two to decide what is stored. A QLineEdit stands between
 * them, so Qt itself must accept the translated mask.
 */
#include "EditMask.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Every mask the data module declares, with a value typed into a Qt edit.
TEST(EditMask, DataModuleMasksBecomeQtMasks)
{
    struct Caso {
        const char *delphi;
        const char *qt;
        bool literais;
        const char *digitado, *exibido, *valor;
    };
    // The digit codes swap: 0, required in Delphi, is 9 in Qt, and the optional 9 becomes 0. The
    // leading "!" is dropped. A middle field of 0 stores "60000000" for "60.000-000"; with 1 the
    // separators are stored too.
    const Caso casos[] = {
        {"00\\.000\\-999;0;_", "99.999-000;_", false, "60000000", "60.000-000", "60000000"},
        {"00\\.000\\-000;0;_", "99.999-999;_", false, "60000000", "60.000-000", "60000000"},
        {"000\\.000\\.000\\-00;0;_", "999.999.999-99;_", false, "12345678909", "123.456.789-09", "12345678909"},
        {"00\\.000\\.000\\\\0000\\-00;0;_", "99.999.999\\\\9999-99;_", false, "11222333000181", "11.222.333\\0001-81",
         "11222333000181"},
        {"!\\(99\\)0000\\-0000;0;_", "(00)9999-9999;_", false, "8532221100", "(85)3222-1100", "8532221100"},
        {"!99/99/0000;1;_", "00/00/9999;_", true, "15032024", "15/03/2024", "15/03/2024"},
        {"!99/99/9999;1;_", "00/00/0000;_", true, "15032024", "15/03/2024", "15/03/2024"},
        {"!99/99/00;1;_", "00/00/99;_", true, "150324", "15/03/24", "15/03/24"},
        {"!99/99/9999 !90:00:00;1;_", "00/00/0000 09:99:99;_", true, "15032024 102030", "15/03/2024 10:20:30",
         "15/03/2024 10:20:30"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.delphi);
        const TMascaraQt m = TraduzirMascara(QString::fromLatin1(c.delphi));
        EXPECT_EQ(m.InputMask, QString::fromLatin1(c.qt));
        EXPECT_EQ(m.SaveLiterals, c.literais);
        EXPECT_EQ(m.Blank, QLatin1Char('_'));
        QLineEdit e;
        e.setInputMask(m.InputMask);
        e.setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(e.displayText(), QString::fromLatin1(c.exibido));
        EXPECT_EQ(ValorDaMascara(m, e.displayText()), QString::fromLatin1(c.valor));
    }
}

TEST(EditMask, OtherNotation)
{
    EXPECT_TRUE(TraduzirMascara(QString()).IsEmpty());
    // Letters, optional slots, case switches and a literal that Qt reads as a command.
    const TMascaraQt m = TraduzirMascara(QStringLiteral(">LL<>aa\\A_c;1; "));
    // "<>" ends case conversion, which Qt writes as "!". The escaped A stays a literal, and "_"
    // becomes a plain blank.
    EXPECT_EQ(m.InputMask, QStringLiteral(">AA!nn\\A x; "));
    EXPECT_TRUE(m.SaveLiterals);
    EXPECT_EQ(m.Blank, QLatin1Char(' '));
    // A partly typed value stores only what was typed.
    const TMascaraQt cep = TraduzirMascara(QStringLiteral("00\\.000\\-999;0;_"));
    // Point, hyphen and unfilled slots all drop out, leaving 600.
    EXPECT_EQ(ValorDaMascara(cep, QStringLiteral("60.0__-___")), QStringLiteral("600"));
}
