// The spooler driver drawn into a real PDF: pages, text and bar codes read
// back with the poppler tools and zbarimg; cut and drawer as raw queue jobs.
#include "Apoio.h"
#include "UElginSpooler.h"
#include "uMiniImpressoraFactory.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// Returns the tool's standard output as text. A tool that cannot start or runs past 60 seconds
// gives an empty string, so the missing text shows up in the caller's expectations. The exit code
// is not looked at.
QString Executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes what follows the six characters of "Pages:", so "Pages:   3" gives 3. Without such a line
// the result is 0, which fails a minimum page count.
int Paginas(const QString &pdf)
{
    const QString info = Executar("pdfinfo", {pdf});
    for (const QString &linha : info.split('\n'))
        if (linha.startsWith("Pages:"))
            return linha.mid(6).trimmed().toInt();
    return 0;
}

// The symbols zbarimg finds on the page, as "KIND:data" lines.
QString Decodificar(const QString &pdf, const QString &pasta)
{
    // The tests render several PDFs into one folder. If the old image stayed, a failed rendering
    // would have the previous page decoded in its place.
    QFile::remove(pasta + "pagina.png");
    // With -singlefile just the first page is rendered and no page number is added to the name, so
    // a bar code has to be on page one to be found.
    Executar("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, pasta + "pagina"});
    return Executar("zbarimg", {"--quiet", "-Scodabar.enable", pasta + "pagina.png"});
}

// The right edge of the word on the page (pdftotext -bbox), in points.
double BordaDireita(const QString &pdf, const QString &palavra)
{
    const QString caixas = Executar("pdftotext", {"-bbox", pdf, "-"});
    // The word goes into the pattern unescaped, so it has to be plain letters or digits. The first
    // match on the pages wins.
    const QRegularExpression re("xMax=\"([0-9.]+)\"[^>]*>" + palavra + "</word>");
    const auto m = re.match(caixas);
    // -1 can't be a real edge, so callers can tell a missing word from a position.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The width in inches of what is drawn dark on the first page.
double LarguraEscura(const QString &pdf, const QString &pasta)
{
    QFile::remove(pasta + "largura.png");
    Executar("pdftoppm", {"-r", "150", "-png", "-singlefile", "-gray", pdf, pasta + "largura"});
    const QImage img(pasta + "largura.png");
    // Starting values that the first dark pixel replaces on both sides. If none is found, direita
    // stays -1 and the width is 0.
    int esquerda = img.width(), direita = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                esquerda = qMin(esquerda, x);
                direita = qMax(direita, x);
            }
    // Both edge columns are part of the drawing, hence the + 1: dark columns 30 to 329 are 300
    // pixels, or 2.0 inches at 150 dpi.
    return direita < 0 ? 0 : (direita - esquerda + 1) / 150.0;
}

} // namespace

TEST(Spooler, BufferLines)
{
    ConfiguracaoTeste config("[MiniImpressora]\nimpressora=Caixa\n");
    TSpoolerPadrao d;
    TFonteMiniImpressora f;
    f.Negrito = true;
    f.Alinhamento = Centralizado;
    f.Densidade = Expandido;
    f.DuplaAltura = true; // not recorded
    d.AddTexto("T", &f);
    // Added without a font, to show that the bold, centred and expanded style of the line before
    // does not carry over: its record has N, 2 and E.
    d.AddTexto("x");
    d.AddCodigoBarras("123", code128);
    d.CarregarImagem("/tmp/logo.bmp");
    d.AddImagem();
    // One entry per text or bar code, with its settings in front of the data. Loading and adding
    // the image leaves two entries, an empty text line and the path.
    EXPECT_EQ(d.Texto(), QStringList({"<Texto><S,N,N,N,3,C>T", "<Texto><N,N,N,N,2,E>x", "<CodigoBarras><9>123",
                                      "<Texto><N,N,N,N,2,E>", "<Imagem>/tmp/logo.bmp"}));
    EXPECT_TRUE(d.Spooler());
    EXPECT_EQ(d.ColunasFonteNormal(), 48);
    EXPECT_EQ(d.ColunasFonteExpandida(), 24);
    EXPECT_EQ(d.ColunasFonteCondensada(), 64);
}

TEST(Spooler, DrawsTheReceiptIntoAPdf)
{
    ConfiguracaoTeste config;
    TElginSpooler d("Caixa");
    const QString pdf = config.Arquivo("recibo.pdf");
    // Set before Imprimir, which is what draws the buffered lines into this file.
    d.ImprimirEmPdf(pdf);
    TFonteMiniImpressora titulo;
    titulo.Negrito = true;
    titulo.Alinhamento = Centralizado;
    titulo.Densidade = Expandido;
    TFonteMiniImpressora condensado;
    condensado.Densidade = Condensado;
    condensado.Alinhamento = ADireita;
    d.AddTexto("REQUERIMENTO", &titulo);
    d.AddTexto("Cliente: José da Silva");
    d.AddTexto("fimC", &condensado);
    TFonteMiniImpressora direita;
    direita.Alinhamento = ADireita;
    d.AddTexto("fimN", &direita);
    // The symbols are added ahead of the 60 items so that they land on the first page, the one
    // Decodificar renders.
    d.AddCodigoBarras("005000123", code128);
    d.AddCodigoBarras("REQ 5", qrCode);
    d.AddCodigoBarras("", code128); // nothing drawn
    for (int i = 1; i <= 60; ++i)
        d.AddTexto(QStringLiteral("Item %1").arg(i));
    ASSERT_TRUE(d.Imprimir(true));
    // Printing empties the buffer, so a following receipt starts from nothing.
    EXPECT_TRUE(d.Texto().isEmpty());

    EXPECT_GE(Paginas(pdf), 2); // a tall receipt runs onto more pages
    const QString texto = Executar("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(texto.contains("REQUERIMENTO")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Cliente: José da Silva"));
    EXPECT_TRUE(texto.contains("Item 60"));
    // Condensed text fills the 64 columns the driver reports: right-aligned,
    // it ends where a right-aligned line of 48 normal columns ends.
    const double normal = BordaDireita(pdf, "fimN"), condensada = BordaDireita(pdf, "fimC");
    // Has to come before the comparison: if both words were missing, both edges would be -1 and
    // count as equal.
    ASSERT_GT(normal, 0);
    EXPECT_NEAR(condensada, normal, 1.0);
    // Bold is drawn bold.
    EXPECT_TRUE(Executar("pdffonts", {pdf}).contains("Bold"));

    const QString simbolos = Decodificar(pdf, config.Pasta());
    EXPECT_TRUE(simbolos.contains("CODE-128:005000123")) << simbolos.toStdString();
    EXPECT_TRUE(simbolos.contains("QR-Code:REQ 5")) << simbolos.toStdString();
}

TEST(Spooler, DrawsTheSymbologyAsked)
{
    ConfiguracaoTeste config;
    // lido is the line zbarimg prints. The EAN-13 data already ends in its check digit: weights 1
    // and 3 over the first twelve digits sum to 135, and 5 more reach 140. The Codabar data keeps
    // its start and stop letters.
    struct Caso {
        TCodigoBarras tipo;
        QString codigo, lido;
    } casos[] = {
        {ean13, "7891234567895", "EAN-13:7891234567895"},
        {code39, "ABC123", "CODE-39:ABC123"},
        {code93, "ABC123", "CODE-93:ABC123"},
        {i2of5, "12345678", "I2/5:12345678"},
        {codabar, "A123B", "Codabar:A123B"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.lido.toStdString());
        TSpoolerPadrao d("Caixa");
        const QString pdf = config.Arquivo("barras.pdf");
        d.ImprimirEmPdf(pdf);
        d.AddCodigoBarras(c.codigo, c.tipo);
        ASSERT_TRUE(d.Imprimir(true));
        const QString lido = Decodificar(pdf, config.Pasta());
        EXPECT_TRUE(lido.contains(c.lido)) << lido.toStdString();
    }
    // Symbologies zbar cannot read are still drawn as themselves, not as Code 128.
    for (auto tipo : {pdf, code11, s2of5, msi}) {
        // In this loop pdf is a symbology, so the path goes by another name.
        TSpoolerPadrao d("Caixa");
        const QString arquivo = config.Arquivo("outras.pdf");
        d.ImprimirEmPdf(arquivo);
        d.AddCodigoBarras("12345", tipo);
        ASSERT_TRUE(d.Imprimir(true));
        EXPECT_FALSE(Decodificar(arquivo, config.Pasta()).contains("CODE-128")) << tipo;
    }
}

TEST(Spooler, CutAndDrawerGoRawToTheSameQueue)
{
    ConfiguracaoTeste config;
    {
        // The inner block closes the file, which puts its contents on disk before a driver is
        // created.
        QFile f(config.Arquivo("LRVT.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Portas]\nProgramaLp=" + config.CriarLp() + "\n").toUtf8());
    }
    // Reads what the latest job left behind, so it has to be called after each action and before
    // the next. The arguments are trimmed and the data is compared byte for byte.
    auto job = [&] {
        QFile f(config.Arquivo("lp.job")), a(config.Arquivo("lp.args"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && a.open(QIODevice::ReadOnly));
        return std::pair(a.readAll().trimmed(), f.readAll());
    };
    auto d = TMiniImpressoraFactory::GetAMiniImpressora(impBematechSpooler, "Caixa", QString());
    d->CortarPapel();
    EXPECT_EQ(job(), std::pair(QByteArray("-d Caixa -o raw"), Hex("1B 40 1B 74 02 1B 77")));
    d->AbrirGaveta();
    // Both jobs begin with the same five bytes; what differs is the command after them.
    EXPECT_EQ(job().second, Hex("1B 40 1B 74 02 1B 76 8C"));

    // The "RAW:" prefix is not part of the queue name: the job goes to Balcao.
    auto padrao = TMiniImpressoraFactory::GetAMiniImpressora(impSpoolerPadrao, "RAW:Balcao", QString());
    padrao->CortarPapel();
    EXPECT_EQ(job(), std::pair(QByteArray("-d Balcao -o raw"), Hex("1B 40 1B 74 02 1B 32 1D 56 00")));

    auto semFila = TMiniImpressoraFactory::GetAMiniImpressora(impSpoolerPadrao, "Caixa 2", QString());
    try {
        semFila->AbrirGaveta();
        // Reached if the call returns without throwing, which would otherwise pass unnoticed.
        FAIL();
    } catch (const EMiniImpressora &e) {
        EXPECT_TRUE(e.Texto().startsWith("TSpoolerPadrao: Erro em AbrirGaveta\r")) << e.what();
    }
}

// Bar codes are sized in the receipt printer's dots: a printer of six times
// the resolution prints them the same size, not six times smaller.
TEST(Spooler, CodigosSaemDoMesmoTamanhoEmQualquerResolucao)
{
    ConfiguracaoTeste config;
    QList<double> larguras;
    for (const int dpi : {203, 1200}) {
        SCOPED_TRACE(dpi);
        TElginSpooler d("Caixa");
        const QString pdf = config.Arquivo(QStringLiteral("codigo%1.pdf").arg(dpi));
        d.ImprimirEmPdf(pdf);
        // The resolution is changed on the driver's own printer after the PDF is chosen and before
        // Imprimir draws.
        d.GetPrinterSys()->setResolution(dpi);
        d.AddCodigoBarras("005000123", code128);
        ASSERT_TRUE(d.Imprimir(true));
        larguras << LarguraEscura(pdf, config.Pasta());
        EXPECT_TRUE(Decodificar(pdf, config.Pasta()).contains("CODE-128:005000123"));
    }
    // A blank page measures 0, and two blank pages would agree with each other.
    ASSERT_GT(larguras[0], 0.5); // inches
    // The tolerance of 0.05 inch is 7.5 pixels at the 150 dpi of the measurement.
    EXPECT_NEAR(larguras[1], larguras[0], 0.05);
}
