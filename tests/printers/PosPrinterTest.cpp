// The ESC/POS drivers: their buffer markup, the bytes each brand sends, the
// blocks and pauses, and real ports (TCP, a pseudo-terminal).
#include "Apoio.h"
#include "UBematechPOS.h"
#include "UDarumaPOS.h"
#include "UEpsonPOS.h"
#include "UPrintIDPOS.h"
#include "UStarPOS.h"
#include "uMiniImpressoraFactory.h"
#include "uSpoolerACBr.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// The 19200 here is meant to differ from the brands' own rates: in the golden cases only the
// Bematech and Daruma drivers take it over.
const char *const kIni = "[MiniImpressora]\nfabricante=4\nporta=COM1\nbaudrate=19200\n";

// Bold, centred and expanded: three attributes that each protocol turns on for the title and must
// turn off again for the plain line after it.
TFonteMiniImpressora Titulo()
{
    TFonteMiniImpressora f;
    f.Negrito = true;
    f.Alinhamento = Centralizado;
    f.Densidade = Expandido;
    return f;
}

// The small receipt of the golden tests.
void Recibo(AMiniImpressora &d)
{
    const TFonteMiniImpressora titulo = Titulo();
    d.AddTexto("RECIBO", &titulo);
    d.AddTexto("Ação nº 1");
    d.AddCodigoBarras("005000123", code128);
}

} // namespace

TEST(PosPrinter, BufferMarkup)
{
    ConfiguracaoTeste config(kIni);
    GravadorPortas gravador;
    // Built without a port name, so it takes the configured one. The recorder is declared earlier
    // and therefore destroyed later, which matters because its ports refer back to it.
    TEpsonPos d;
    TFonteMiniImpressora f;
    f.Negrito = f.Italico = f.Sublinhado = f.DuplaAltura = f.FonteElite = true;
    f.Alinhamento = ADireita;
    f.Densidade = Condensado;
    const TFonteMiniImpressora titulo = Titulo();
    d.AddTexto("a");
    d.AddTexto("b", &f);
    TFonteMiniImpressora tudo = titulo;
    tudo.DuplaAltura = true;
    d.AddTexto("T", &tudo);
    d.AddCodigoBarras("", code39);
    d.AddCodigoBarras("7", i2of5);
    d.AddCodigoBarras("http://x", qrCode);
    d.AddImagem();
    // Attributes nest in a fixed order, whatever order they were set in: "T" gets a for double
    // height, e for expanded, n for bold and ce for centred. Even an empty bar code leaves its
    // tags in the buffer, and a QR code spreads its settings over several lines.
    EXPECT_EQ(d.Texto(), QStringList({
                             "<ae>a</ae>",
                             "<FA><a><c><s><i><n><ad>b</ad></n></i></s></c></a></FA>",
                             "<a><e><n><ce>T</ce></n></e></a>",
                             "</ce>",
                             "<n><code39></code39></n>",
                             "<barra_mostrar>1</barra_mostrar><barra_altura>80</barra_altura>",
                             "</ce>",
                             "<n><inter>7</inter></n>",
                             "</ce>",
                             "<qrcode_tipo>2</qrcode_tipo>",
                             "<qrcode_largura>8</qrcode_largura>",
                             "<qrcode_error>0</qrcode_error>",
                             "<qrcode>http://x</qrcode>",
                             "</ce></logo></ae>",
                         }));
    EXPECT_EQ(d.ColunasFonteNormal(), 48);
    EXPECT_EQ(d.ColunasFonteCondensada(), 64);
    d.LimparBuf();
    EXPECT_TRUE(d.Texto().isEmpty());
}

TEST(PosPrinter, GoldenBytesPerProtocol)
{
    // Shared bytes: the receipt after the title, in Epson's commands.
    const QByteArray epsonCorpo = Hex("1B 61 00 1B 21 00") + "A" + Hex("87 C6") + "o n" + Hex("A7") + " 1\n" +
                                  Hex("1B 61 01 1D 48 02 1D 68 50 1D 77 03 1D 6B 49 0B") + "{B005000123";
    // The five blank lines the drivers feed before the cut unless PularLinha is turned off.
    const QByteArray brancos = QByteArray(" \n").repeated(5);
    // Reset and set-up, the styled title, the shared body, the feed and the cut. In the body, the
    // byte 0B before the bar code data is its length: the two characters "{B" plus nine digits
    // make 11. The 50 hex before it is the height of 80 seen in the markup test.
    const QByteArray epson =
        Hex("1B 40 1B 74 02 1B 33 32 1B 61 01 1B 21 28") + "RECIBO\n" + epsonCorpo + brancos + Hex("1D 56 00");
    // Six models share Epson's bytes and differ at most in the line settings, such as Tanca's
    // 115200. The accents show the code page: "çã" is 87 C6 in page 850, but E7 E3 for Daruma,
    // which uses the Windows Latin encoding.
    struct Caso {
        int modelo;
        QByteArray esperado;
        QString serial;
    } casos[] = {
        {impEpsonPOS, epson, "BAUD=38400 DTR/DSR"},
        {impElginPOS, epson, "BAUD=38400 DTR/DSR"},
        {impTancaPOS, epson, "BAUD=115200 DTR/DSR"},
        {impGPrinterPOS, epson, "BAUD=38400 DTR/DSR"},
        {impElginVOXPOS, epson, "BAUD=38400 DTR/DSR"},
        {impDieboldPOS, epson, "BAUD=38400 DTR/DSR"},
        {impBematechPOS,
         Hex("1B 40 1B 74 02 1B 61 01 1B 45 1B 57 01") + "RECIBO\n" + Hex("1B 61 00 1B 46 1B 57 00") + "A" +
             Hex("87 C6") + "o n" + Hex("A7") + " 1\n" + Hex("1B 61 01 1D 48 02 1D 68 50 1D 77 03 1D 6B 49 0B") +
             "{B005000123" + brancos + Hex("1B 77"),
         "BAUD=19200"},
        {impDarumaPOS,
         Hex("1B 40 1B 33 32 1B 6A 01 1B 45 1B 57 01") + "RECIBO\n" + Hex("1B 6A 00 1B 46 1B 57 00") + "A" +
             Hex("E7 E3") + "o n" + Hex("BA") + " 1\n" + Hex("1B 6A 01 1B 62 05 03 50 01") + "005000123" + Hex("00") +
             brancos + Hex("1B 6D"),
         "BAUD=19200"},
        {impStarPOS,
         Hex("1B 40 1B 1D 74 04 1B 33 32 1B 1D 61 01 1B 45 1B 57 01") + "RECIBO\n" + Hex("1B 1D 61 00 1B 46 1B 57 00") +
             "A" + Hex("87 C6") + "o n" + Hex("A7") + " 1\n" + Hex("1B 1D 61 01 1B 62 06 02 02 50") + "005000123" +
             Hex("1E") + brancos + Hex("1B 64 02"),
         "BAUD=38400 DTR/DSR"},
    };
    ConfiguracaoTeste config(kIni);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        // A new recorder for each model, so Ultima() cannot return the port of an earlier one. The
        // driver is declared after it and goes first.
        GravadorPortas gravador;
        auto d = TMiniImpressoraFactory::GetAMiniImpressora(c.modelo, QString(), "COM1");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Modelo(), c.modelo);
        Recibo(*d);
        EXPECT_TRUE(d->Imprimir(false));
        // Two texts plus three lines for the bar code. The blank feed lines were sent but never
        // entered the buffer.
        EXPECT_EQ(d->Texto().size(), 5); // kept: LimparBuffer was false
        EXPECT_EQ(Legivel(gravador.Ultima()->Tudo()), Legivel(c.esperado));
        EXPECT_EQ(gravador.Ultima()->Serial, c.serial);
    }
}

// The first line goes out alone and the rest in blocks of up to fifteen, so sixteen lines exactly
// fill one block after the first. The same port and record serve all the prints below, which is
// why the writes are cleared between them.
TEST(PosPrinter, BlocksOfFifteenLinesAfterTheFirstWithPauses)
{
    ConfiguracaoTeste config(kIni);
    GravadorPortas gravador;
    TEpsonPos d("COM1");
    d.TimeSleep = 60;
    for (int i = 1; i <= 16; ++i)
        d.AddTexto(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')));
    auto bloco = [](int de, int ate) {
        QByteArray b;
        for (int i = de; i <= ate; ++i)
            b += "L" + QByteArray::number(i).rightJustified(2, '0') + "\n";
        return b;
    };

    // Without the feed, the buffer's own sixteen lines are all there is, and the block ends on a
    // full fifteen.
    d.PularLinha = false;
    ASSERT_TRUE(d.Imprimir(false));
    auto g = gravador.Ultima();
    ASSERT_EQ(g->Escritas.size(), 4); // reset, line 1, lines 2 to 16, cut
    EXPECT_EQ(g->Escritas[1], bloco(1, 1));
    EXPECT_EQ(g->Escritas[2], bloco(2, 16));
    EXPECT_EQ(g->Escritas[3], Hex("1D 56 00"));
    EXPECT_GE(g->Instantes[2] - g->Instantes[1], 60); // the pause before a full block
    EXPECT_EQ(g->Conclusoes, 1);

    // Only the writes are cleared. The instants of the first print stay, so from here on the two
    // lists no longer match by index.
    g->Escritas.clear();
    d.PularLinha = true;
    ASSERT_TRUE(d.Imprimir(true));
    ASSERT_EQ(g->Escritas.size(), 4);
    EXPECT_EQ(g->Escritas[1], bloco(2, 16));
    EXPECT_EQ(g->Escritas[2], QByteArray(" \n").repeated(5)); // 17 to 21
    EXPECT_EQ(g->Escritas[3], Hex("1D 56 00"));
    EXPECT_TRUE(d.Texto().isEmpty());

    g->Escritas.clear();
    EXPECT_FALSE(d.Imprimir(true)); // empty: nothing sent, no cut
    EXPECT_TRUE(g->Escritas.isEmpty());

    // In this mode every line is a write of its own, and no blocks are formed.
    d.SetLinhaALinha(true);
    d.PularLinha = false;
    d.AddTexto("a");
    d.AddTexto("b");
    ASSERT_TRUE(d.Imprimir(true));
    EXPECT_EQ(g->Escritas, QList<QByteArray>({"a\n", "b\n", Hex("1D 56 00")}));
}

TEST(PosPrinter, FailuresKeepTheirTextsAndEmptyTheBufferWhenAsked)
{
    ConfiguracaoTeste config(kIni);
    GravadorPortas gravador;
    TEpsonPos d("COM1");
    d.AddTexto("x");
    gravador.FalharEscrita = true;
    // Printing lets the port's exception through as it is, while the cut and the drawer below turn
    // it into a printer error with their own first line. Callers have to expect both types.
    EXPECT_THROW(d.Imprimir(true), dev::ErroPorta);
    // Clearing was requested, so the text is gone although it never reached the printer; a retry
    // would have to add it again.
    EXPECT_TRUE(d.Texto().isEmpty());
    try {
        d.CortarPapel();
        FAIL();
    } catch (const EMiniImpressora &e) {
        EXPECT_EQ(e.Texto(), "PosPrinter: Erro ao CortarPapel\rImpressora desligada.");
    }
    try {
        d.AbrirGaveta();
        FAIL();
    } catch (const EMiniImpressora &e) {
        EXPECT_EQ(e.Texto(), "PosPrinter: Erro em AbrirGaveta\rImpressora desligada.");
    }
    gravador.FalharEscrita = false;
    // The driver still holds the same port and works again as soon as writes succeed; the earlier
    // failures leave no lasting state.
    d.AbrirGaveta();
    EXPECT_EQ(gravador.Ultima()->Escritas.last(), Hex("1B 70 00 19 FA"));
}

TEST(PosPrinter, BrandSettingsFromTheConfiguration)
{
    {
        // Kept in an inner scope because both configurations replace the same singleton: if the
        // two overlapped, the first one's destructor would take the second one's settings away.
        ConfiguracaoTeste config("[MiniImpressora]\nporta=COM2\nimpressora=Caixa\nkeyCode1=0\nkeyCode2=7\n"
                                 "guilhotina=True\n");
        GravadorPortas gravador;
        TPrintIDPos printId; // reads the port
        EXPECT_EQ(gravador.Ultima()->Nome, "COM2");
        EXPECT_FALSE(printId.PularLinha); // a cutter: no feed lines
        // Zero is a valid key code and must not be read as "not set".
        EXPECT_EQ(printId.GetACBrPosPrinter()->ChaveLogo1, 0);
        EXPECT_EQ(printId.GetACBrPosPrinter()->ChaveLogo2, 7);
        TSpoolerACBr raw; // reads the printer name
        EXPECT_EQ(gravador.Ultima()->Nome, "RAW:Caixa");
        // A name that already has the prefix does not get a second one.
        TSpoolerACBr jaRaw("RAW:Caixa");
        EXPECT_EQ(gravador.Ultima()->Nome, "RAW:Caixa");
    }
    // A first key of -1 discards the pair: both keys become 32, although the 7 was accepted above.
    ConfiguracaoTeste config("[MiniImpressora]\nkeyCode1=-1\nkeyCode2=7\n");
    GravadorPortas gravador;
    TPrintIDPos printId("COM1");
    EXPECT_TRUE(printId.PularLinha);
    EXPECT_EQ(printId.GetACBrPosPrinter()->ChaveLogo1, 32);
    EXPECT_EQ(printId.GetACBrPosPrinter()->ChaveLogo2, 32);
    // Under the same configuration Daruma ends up with key 1 instead of 32, and with no pause
    // between blocks.
    TDarumaPos daruma("COM1");
    EXPECT_EQ(daruma.TimeSleep, 0);
    EXPECT_EQ(daruma.GetACBrPosPrinter()->ChaveLogo1, 1);
}

TEST(PosPrinter, PrintsOverTcp)
{
    // No recorder in this test, so the driver opens a real connection.
    ConfiguracaoTeste config(kIni);
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    {
        auto d = TMiniImpressoraFactory::GetAMiniImpressora(impEpsonPOS, QString(),
                                                            QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort()));
        d->SetLinhaALinha(true);
        Recibo(*d);
        ASSERT_TRUE(d->Imprimir(true));
    } // the driver closes the connection
    // The driver has connected, printed and closed before the server accepts. The system completes
    // the connection and keeps the data while it waits in the listening queue, so a single thread
    // can play both sides.
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket *s = servidor.nextPendingConnection();
    QByteArray recebido;
    // Ends when the closed connection has no more data, or after two seconds of silence.
    while (s->waitForReadyRead(2000))
        recebido += s->readAll();
    EXPECT_TRUE(recebido.startsWith(Hex("1B 40")));
    EXPECT_TRUE(recebido.contains("RECIBO\n"));
    EXPECT_TRUE(recebido.endsWith(Hex("1D 56 00")));

    // Read before closing, since a closed server reports port 0. Nothing listens there afterwards,
    // so the connection attempt must fail, and the factory reports it with the address.
    const quint16 livre = servidor.serverPort();
    servidor.close();
    try {
        TMiniImpressoraFactory::GetAMiniImpressora(impEpsonPOS, QString(), QStringLiteral("127.0.0.1:%1").arg(livre));
        FAIL();
    } catch (const EMiniImpressora &e) {
        EXPECT_TRUE(e.Texto().startsWith(
            QStringLiteral(
                "TMiniImpressoraFactory.GetAMiniImpressora: Não foi possível conectar à impressora 127.0.0.1:%1")
                .arg(livre)))
            << e.what();
    }
}

TEST(PosPrinter, PrintsOnASerialLineOfTheTable)
{
    // The master side stands for the printer. Non-blocking mode lets the read loop below stop once
    // the data is drained instead of waiting for more, and O_NOCTTY keeps the terminal from
    // becoming the controlling one of the test process.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    // Our own hold on the line, so that its data outlives the driver's close.
    const int escravo = open(ptsname(mestre), O_RDWR | O_NOCTTY);
    ASSERT_GE(escravo, 0);
    ConfiguracaoTeste config(QStringLiteral("[MiniImpressora]\nfabricante=1\nporta=COM7\n[Portas]\nCOM7=%1\n")
                                 .arg(QString::fromLocal8Bit(ptsname(mestre))));
    {
        // Model, port name and device all come from the configuration: model 1 on COM7, which the
        // port table maps to the slave side of the pseudo-terminal.
        auto d = TMiniImpressoraFactory::GetAMiniImpressora(-1, QString(), QString());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Modelo(), impBematechPOS);
        d->AddTexto("ola");
        ASSERT_TRUE(d->Imprimir(true));
    }
    QByteArray recebido;
    char buffer[256];
    ssize_t n;
    while ((n = read(mestre, buffer, sizeof buffer)) > 0)
        recebido.append(buffer, n);
    close(escravo);
    close(mestre);
    // Plain text straight after the reset needs no style commands, unlike the golden receipt,
    // where the title's styles have to be undone. The line breaks must arrive as single bytes: a
    // terminal left in its default output mode would put a carriage return before each.
    EXPECT_EQ(Legivel(recebido),
              Legivel(Hex("1B 40 1B 74 02") + "ola\n" + QByteArray(" \n").repeated(5) + Hex("1B 77")));
}
