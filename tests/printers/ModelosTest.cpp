// The model table, the families and the choice lists of the settings screens.
#include "Apoio.h"
#include "UMiniImpressora.h"

#include <gtest/gtest.h>

// "Nenhuma" is moved to the front, so a position in the list is not the model number: position 1
// holds model 0 and position 3 holds model 2. The number must be taken from the brackets.
TEST(Modelos, ChoiceListsOfTheSettingsScreen)
{
    const QStringList modelos = AMiniImpressora::GetModeloImpressoras();
    ASSERT_EQ(modelos.size(), 19);
    EXPECT_EQ(modelos.first(), "[3] Nenhuma");
    EXPECT_EQ(modelos.at(1), "[0] Daruma DLL");
    EXPECT_EQ(modelos.at(3), "[2] Spooler Padrão");
    EXPECT_EQ(modelos.last(), "[18] Elgin VOX Spooler");
    EXPECT_FALSE(modelos.mid(1).contains("[3] Nenhuma"));

    EXPECT_EQ(AMiniImpressora::GetPortas(true).size(), 10);
    EXPECT_EQ(AMiniImpressora::GetPortas(false).size(), 14);
    EXPECT_EQ(AMiniImpressora::GetPortas(false).last(), "LPT3");
    EXPECT_EQ(AMiniImpressora::GetBaud().size(), 14);
    EXPECT_EQ(AMiniImpressora::GetData(), QStringList({"5", "6", "7", "8"}));
    EXPECT_TRUE(AMiniImpressora::GetImpressoras(impEpsonPOS).isEmpty());
}

// An item is classified by the number in its brackets. An unknown number such as 25 counts as an
// ESC/POS model with a port but no baud rate, whereas an item with no number, or with "x" in its
// place, falls back to model 3 and enables neither.
TEST(Modelos, Families)
{
    struct Caso {
        QString item;
        TTipoMiniImpressora tipo;
        bool porta, baud;
    } casos[] = {
        {"[0] Daruma DLL", tmiDLL, true, false},
        {"[1] Bematech POS", tmiPOS, true, true},
        {"[3] Nenhuma", tmiNenhum, false, false},
        {"[4] Epson POS", tmiPOS, true, false},
        {"[5] Daruma POS", tmiPOS, true, true},
        {"[10] Spooler ACBr", tmiSpooler, false, false}, // ESC/POS, but a printer chosen by name
        {"[18] Elgin VOX Spooler", tmiSpooler, false, false},
        {"[25] ?", tmiPOS, true, false},
        {"- Todos", tmiNenhum, false, false}, // no key: model 3
        {"[x] texto", tmiNenhum, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item.toStdString());
        EXPECT_EQ(ATipoMiniImpressora::TipoImpressora(c.item), c.tipo);
        EXPECT_EQ(ATipoMiniImpressora::LiberarPorta(c.item), c.porta);
        EXPECT_EQ(ATipoMiniImpressora::LiberarBaudRate(c.item), c.baud);
    }
    // The overload taking a number must agree with the one taking the item text: just models 1 and
    // 5 let the user choose the baud rate.
    for (int m = 0; m < QuantidadeImpressoras; ++m)
        EXPECT_EQ(ATipoMiniImpressora::LiberarBaudRate(m), m == 1 || m == 5) << m;
}
