// The markup of the receipt drivers turned into printer commands.
#include "EscPos.h"
#include "Bytes.h"

#include <gtest/gtest.h>

using dev::ConfigEscPos;
using dev::EscritorEscPos;
using dev::PaginaCodigo;
using dev::ProtocoloEscPos;

namespace
{

QByteArray Traduzir(const QString &texto, ProtocoloEscPos p = ProtocoloEscPos::Epson,
                    PaginaCodigo pagina = PaginaCodigo::Cp850)
{
    ConfigEscPos c;
    c.Protocolo = p;
    c.Pagina = pagina;
    EscritorEscPos e(c);
    return e.Traduzir(texto);
}

} // namespace

// Each case is a whole call with a fresh writer, so the expected bytes are everything one print
// sends. Mode bytes are sums of bits: bold 08, double height 10 and double width 20 make 38, while
// underline 80 and condensed 01 make 81. A mode still on when the text ends is not reset: the
// output stops at the line feed.
TEST(EscPos, TextLinesCarryTheirModesAndLineFeeds)
{
    struct Caso {
        const char *nome;
        QString markup;
        QByteArray esperado;
    } casos[] = {
        {"plain line", "<ae>abc</ae>", "abc\n"},
        {"blank formatted line still feeds", "<ae></ae>", "\n"},
        {"bold, double height and width in one mode byte", "<a><e><n>T</n></e></a>", Hex("1B 21 38") + "T\n"},
        {"condensed and underline", "<s><c>x</c></s>", Hex("1B 21 81") + "x\n"},
        {"centred block returns to the left for the next line", "<ce>a</ce>\nb",
         Hex("1B 61 01") + "a\n" + Hex("1B 61 00") + "b\n"},
        {"a lone closing tag sets the alignment and feeds nothing", "</ce>\nb", Hex("1B 61 01") + "b\n"},
        {"unknown tags are text", "<x>1</x>", "<x>1</x>\n"},
        {"cut and drawer are commands without a feed", "</corte_total></abre_gaveta>", Hex("1D 56 00 1B 70 00 19 FA")},
    };
    for (const auto &c : casos) {
        // Both sides pass through Legivel, so a mismatch shows its control bytes in readable form.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Legivel(Traduzir(c.markup)), Legivel(c.esperado));
    }
}

TEST(EscPos, CodePagesOfPortugueseText)
{
    // In code page 850 "ção" is 87 C6 6F and é is 82, but the euro has no place there and goes out
    // as 3F, a question mark. Page 1252 holds it at 80.
    EXPECT_EQ(Traduzir("ção é €", ProtocoloEscPos::Epson, PaginaCodigo::Cp850), Hex("87 C6 6F 20 82 20 3F 0A"));
    EXPECT_EQ(Traduzir("ção é €", ProtocoloEscPos::Epson, PaginaCodigo::Cp1252), Hex("E7 E3 6F 20 E9 20 80 0A"));
}

TEST(EscPos, BarCodesPerFamily)
{
    // A line made only of settings feeds nothing, so no 0A precedes the bar code; its height of 80
    // is the 50 in the expected hex. Length bytes count prefixes too: Code 128 sends 04 for "{B"
    // plus "A1", and the QR store command sends 05 00 for three parameter bytes plus "ab".
    const QString settings = "<barra_mostrar>1</barra_mostrar><barra_altura>80</barra_altura>\n";
    struct Caso {
        const char *nome;
        ProtocoloEscPos protocolo;
        QString markup;
        QByteArray esperado;
    } casos[] = {
        {"Epson Code 128 takes code set B", ProtocoloEscPos::Epson, settings + "<code128>A1</code128>",
         Hex("1D 48 02 1D 68 50 1D 77 03 1D 6B 49 04") + "{BA1"},
        {"Epson EAN-13", ProtocoloEscPos::Epson, "<ean13>789</ean13>", Hex("1D 48 00 1D 77 03 1D 6B 43 03") + "789"},
        {"a symbology Epson lacks is printed as text", ProtocoloEscPos::Epson, "<msi>123</msi>", "123\n"},
        {"Daruma has MSI", ProtocoloEscPos::Daruma, settings + "<msi>123</msi>",
         Hex("1B 62 0A 03 50 01") + "123" + Hex("00")},
        {"Star interleaved 2 of 5", ProtocoloEscPos::Star, "<inter>12</inter>",
         Hex("1B 62 05 01 02 50") + "12" + Hex("1E")},
        {"Epson QR code, model 2, module 8, level L", ProtocoloEscPos::Epson,
         "<qrcode_tipo>2</qrcode_tipo><qrcode_largura>8</qrcode_largura><qrcode_error>0</qrcode_error><qrcode>ab</"
         "qrcode>",
         Hex("1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 08 1D 28 6B 03 00 31 45 30 1D 28 6B 05 00 31 50 30") +
             "ab" + Hex("1D 28 6B 03 00 31 51 30")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Legivel(Traduzir(c.markup, c.protocolo)), Legivel(c.esperado));
    }
}

TEST(EscPos, ModesCarryOverBetweenCalls)
{
    // One writer serves the three calls in this order, since the second relies on the centring
    // left by the first.
    ConfigEscPos c;
    c.Protocolo = ProtocoloEscPos::Bematech;
    EscritorEscPos e(c);
    EXPECT_EQ(Legivel(e.Traduzir("</ce>")), Legivel(Hex("1B 61 01")));
    // Still centred: no alignment command; the bold pair of ESC/Bema.
    EXPECT_EQ(Legivel(e.Traduzir("<n>a</n>\nb")), Legivel(Hex("1B 45") + "a\n" + Hex("1B 46") + "b\n"));
    EXPECT_EQ(Legivel(e.Traduzir("</logo>")), Legivel(Hex("1D 28 4C 06 00 30 45 20 20 01 01")));
}

TEST(EscPos, InitialisationSetsCodePageAndSpacing)
{
    ConfigEscPos c;
    // Fifty dots is hex 32, the last byte of 1B 33 32. With no spacing set, the last case expects
    // 1B 32 instead, the command for the printer's default spacing.
    c.EspacoLinhas = 50;
    EXPECT_EQ(EscritorEscPos(c).Inicializar(), Hex("1B 40 1B 74 02 1B 33 32"));
    c.Protocolo = ProtocoloEscPos::Star;
    c.Pagina = PaginaCodigo::Cp1252;
    EXPECT_EQ(EscritorEscPos(c).Inicializar(), Hex("1B 40 1B 1D 74 20 1B 33 32"));
    // Assigning an empty configuration drops the Star protocol, the 1252 page and the spacing
    // together.
    c = {};
    EXPECT_EQ(EscritorEscPos(c).Inicializar(), Hex("1B 40 1B 74 02 1B 32"));
}
