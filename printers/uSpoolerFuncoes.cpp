/*
 * Builds a receipt as a list of tagged strings and later paints it on a QPrinter page or into a
 * PDF. The Add methods append entries to lTexto; Imprimir walks them in order, and the Desenhar
 * methods decode an entry, draw it at Y and move Y down. PrinterSys sets the resolution that fonts
 * and pictures are scaled to, so it has to exist before a font is made. The cut and the drawer
 * bypass the page and go through ACBrPosPrinter as raw commands, the cut after the page is
 * finished.
 */
#include "uSpoolerFuncoes.h"

#include "ImagemCodigoBarras.h"
#include "UConfigMiniImpressora.h"
#include "UString.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QtMath>

namespace
{

// These tags open the buffer's entries and tell Imprimir which drawing method to call.
// DesenharTexto reads its flags at fixed offsets, so a change to the text tag or the flag layout
// must be made in AddTexto, TamanhoPrefixo and DesenharTexto together.
const QString kTexto = QStringLiteral("<Texto>");
const QString kCodigoBarras = QStringLiteral("<CodigoBarras>");
const QString kImagem = QStringLiteral("<Imagem>");
// "<Texto>" and the flags "<B,I,S,L,D,A>".
constexpr int TamanhoPrefixo = 20;
// 8 points make a column 4 points wide, so 48 columns take 192 points; condensed (6 points, 64
// columns) and expanded (16 points, 24 columns) fill the same width.
constexpr qreal PontosNormal = 8;
constexpr int ColunasNormal = 48;

// A column of the receipt fonts: half the point size, in the device's pixels.
qreal LarguraColuna(qreal pontos, const QPaintDevice *dispositivo)
{
    // 72 points make an inch: 8 points at 203 dpi give 4 * 203 / 72, about 11.28 pixels a column.
    return pontos / 2 * dispositivo->logicalDpiX() / 72;
}

QString Flag(bool valor)
{
    return valor ? QStringLiteral("S") : QStringLiteral("N");
}

dev::Simbologia SimbologiaDe(int tipo)
{
    // Indexed by the TCodigoBarras number that AddCodigoBarras writes into the entry, so the order
    // must follow that enumeration. There is no range check here; DesenharCodigoBarras refuses
    // numbers outside 0 to qrCode before calling.
    static const dev::Simbologia tabela[] = {
        dev::Simbologia::Ean13,  dev::Simbologia::Ean8,    dev::Simbologia::UpcA,  dev::Simbologia::Code93,
        dev::Simbologia::Code39, dev::Simbologia::Codabar, dev::Simbologia::Msi,   dev::Simbologia::Code11,
        dev::Simbologia::Pdf417, dev::Simbologia::Code128, dev::Simbologia::I2of5, dev::Simbologia::S2of5,
        dev::Simbologia::QRCode};
    return tabela[tipo];
}

dev::ProtocoloEscPos ProtocoloDoModelo(TImpressoras modelo)
{
    // The raw commands differ by printer family; a model not listed gets the Epson set.
    switch (modelo) {
    case impBematechSpooler:
        return dev::ProtocoloEscPos::Bematech;
    case impDarumaSpooler:
        return dev::ProtocoloEscPos::Daruma;
    case impStarSpooler:
        return dev::ProtocoloEscPos::Star;
    case impElginVOXSpooler:
        return dev::ProtocoloEscPos::Vox;
    default:
        return dev::ProtocoloEscPos::Epson;
    }
}

// The dots per inch of a receipt printer, in which pictures are sized.
constexpr qreal kPontosPorPolegada = 203;

} // namespace

TSpoolerPadrao::TSpoolerPadrao() : TSpoolerPadrao(ConfigMiniImpressora().Impressora())
{
}

TSpoolerPadrao::TSpoolerPadrao(const QString &aImpressora)
{
    Configurar(aImpressora);
}

TSpoolerPadrao::~TSpoolerPadrao()
{
    lTexto.clear();
}

// The printer object is made before the font, which is measured on it. A name that is not found
// falls back to the system's default printer, while sImpressora keeps the given name for raw
// commands and messages.
void TSpoolerPadrao::Configurar(const QString &aImpressora)
{
    Y = 0;
    // Forgets the logo, so CarregarImagem has to be called again after a return from PDF to the
    // printer.
    sImagem.clear();
    sImpressora = aImpressora;
    // Our own printer object: the program's other printing keeps its choice.
    if (IndiceImpressora(sImpressora) >= 0)
        PrinterSys = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(sImpressora), QPrinter::HighResolution);
    else
        PrinterSys = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Fonte = FonteMonoespacada(PontosNormal);
    fSpooler = true;
}

void TSpoolerPadrao::ImprimirEmPdf(const QString &arquivo)
{
    m_arquivoPdf = arquivo;
    if (arquivo.isEmpty()) {
        Configurar(sImpressora);
        return;
    }
    PrinterSys = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterSys->setOutputFormat(QPrinter::PdfFormat);
    PrinterSys->setOutputFileName(arquivo);
    // Set before the font is made, because FonteMonoespacada measures digits at the device's
    // current resolution.
    PrinterSys->setResolution(203);
    PrinterSys->setPageSize(QPageSize(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm")));
    PrinterSys->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    Fonte = FonteMonoespacada(PontosNormal);
}

// Measures a digit at the requested size on the device, then rescales the size so that a digit
// takes the width LarguraColuna gives. If it should take 11.28 pixels but measures 13.5, 8 points
// become 8 * 11.28 / 13.5, about 6.7.
QFont TSpoolerPadrao::FonteMonoespacada(qreal pontos) const
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(pontos);
    QPaintDevice *dispositivo = PrinterSys.get();
    const qreal alvo = LarguraColuna(pontos, dispositivo);
    const qreal largura = QFontMetricsF(f, dispositivo).horizontalAdvance(QLatin1Char('0'));
    if (largura > 0)
        f.setPointSizeF(pontos * alvo / largura);
    return f;
}

// Stores the style as thirteen characters after the tag, for example "<S,N,N,N,2,C>" for bold,
// normal density, centred. The parameter Fonte hides the member font of the same name; null means
// plain, normal, left-aligned text.
void TSpoolerPadrao::AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte)
{
    if (!Fonte) {
        lTexto << QStringLiteral("<Texto><N,N,N,N,2,E>") + Texto;
        return;
    }
    const QString d = Fonte->Densidade == Condensado  ? QStringLiteral("1")
                      : Fonte->Densidade == Expandido ? QStringLiteral("3")
                                                      : QStringLiteral("2");
    const QString a = Fonte->Alinhamento == Centralizado ? QStringLiteral("C")
                      : Fonte->Alinhamento == ADireita   ? QStringLiteral("D")
                                                         : QStringLiteral("E");
    // The text is joined on after arg has run, so a "%1" inside the receipt's text stays as
    // written.
    lTexto << QStringLiteral("<Texto><%1,%2,%3,%4,%5,%6>")
                      .arg(Flag(Fonte->Negrito), Flag(Fonte->Italico), Flag(Fonte->Sublinhado), Flag(Fonte->FonteElite),
                           d, a) +
                  Texto;
}

void TSpoolerPadrao::AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo)
{
    lTexto << QStringLiteral("<CodigoBarras><%1>").arg(int(Tipo)) + CodigoBarras;
}

// The empty text entry leaves a blank line above the logo. The path is copied into the entry, so a
// later CarregarImagem does not change a logo already queued.
void TSpoolerPadrao::AddImagem()
{
    AddTexto(QString());
    lTexto << kImagem + sImagem;
}

bool TSpoolerPadrao::Imprimir(bool LimparBuffer)
{
    // Runs also when a drawing or the cut throws, so with LimparBuffer a failed receipt does not
    // come out again with the next one.
    const auto limpar = qScopeGuard([&] {
        if (LimparBuffer)
            lTexto.clear();
    });
    QPainter painter;
    if (!painter.begin(PrinterSys.get()))
        throw EMiniImpressora(QStringLiteral("TSpoolerPadrao: Não foi possível iniciar a impressão em \"%1\".")
                                  .arg(m_arquivoPdf.isEmpty() ? sImpressora : m_arquivoPdf));
    painter.setFont(Fonte);
    Y = 0;
    const int alturaPagina = painter.viewport().height();
    for (const QString &linha : std::as_const(lTexto)) {
        // The text tag is tested first, so receipt text that happens to contain another tag is
        // still drawn as text.
        if (linha.contains(kTexto))
            DesenharTexto(painter, linha);
        else if (linha.contains(kCodigoBarras))
            DesenharCodigoBarras(painter, linha);
        else if (linha.contains(kImagem))
            DesenharImagem(painter, linha);
        if (Y > alturaPagina) {
            PrinterSys->newPage();
            Y = 0;
        }
    }
    // Ending the painter hands the page to the print system; the raw cut is sent separately and
    // has to come after it.
    painter.end();
    if (m_arquivoPdf.isEmpty())
        CortarPapel();
    return true;
}

void TSpoolerPadrao::DesenharTexto(QPainter &painter, const QString &linha)
{
    // The tag takes 7 characters and the flags 13: in "<N,N,N,N,2,E>" the four S/N flags stand at
    // 1, 3, 5 and 7, the density at 9 and the alignment at 11.
    const QString flags = linha.mid(7, 13);
    const QString texto = linha.mid(TamanhoPrefixo);
    auto flag = [&](int i) { return flags.size() > i && flags.at(i) == QLatin1Char('S'); };
    const QChar densidade = flags.size() > 9 ? flags.at(9) : QLatin1Char('2');
    const QChar alinhamento = flags.size() > 11 ? flags.at(11) : QLatin1Char('E');
    // Condensed text is laid out on the 64 columns the driver reports.
    qreal pontos = PontosNormal;
    int colunas = ColunasNormal;
    if (densidade == QLatin1Char('1')) {
        pontos = 6;
        colunas = 64;
    } else if (densidade == QLatin1Char('3')) {
        pontos = 16;
        colunas = 24;
    }
    // Elite is the printers' smaller face: 12 characters where 10 fit.
    if (flag(7)) {
        pontos = pontos * 10 / 12;
        // Integer arithmetic: 48 columns become 57 at about 6.67 points, 190 points in all, so the
        // line still fits the width of 48 normal columns.
        colunas = colunas * 12 / 10;
    }
    QFont f = FonteMonoespacada(pontos);
    f.setBold(flag(1));
    f.setItalic(flag(3));
    f.setUnderline(flag(5));
    painter.setFont(f);
    QString t = texto;
    if (alinhamento == QLatin1Char('C'))
        t = Centralizar(texto, QStringLiteral(" "), colunas, false);
    else if (alinhamento == QLatin1Char('D'))
        t = CompletarEsquerda(texto, QStringLiteral(" "), colunas);
    // One character per column: the device's rounding of glyph advances never
    // shifts the columns.
    const QFontMetrics m(f, painter.device());
    const qreal coluna = LarguraColuna(pontos, painter.device());
    for (int i = 0; i < t.size(); ++i)
        if (!t.at(i).isSpace())
            painter.drawText(QPointF(i * coluna, Y + m.ascent()), QString(t.at(i)));
    Y += m.height() + 5;
}

void TSpoolerPadrao::DesenharCodigoBarras(QPainter &painter, const QString &linha)
{
    // "<CodigoBarras><kind>code"
    const QString resto = linha.mid(linha.indexOf(kCodigoBarras) + kCodigoBarras.size());
    // For "<12>789", fim is 3, tipo 12 and codigo 789. An entry without a closing bracket, a valid
    // kind or a code is skipped without an error.
    const int fim = int(resto.indexOf(QLatin1Char('>')));
    bool ok = false;
    const int tipo = resto.mid(1, fim - 1).toInt(&ok);
    const QString codigo = fim < 0 ? QString() : resto.mid(fim + 1);
    if (!resto.startsWith(QLatin1Char('<')) || !ok || tipo < 0 || tipo > qrCode || codigo.isEmpty())
        return;
    QImage imagem;
    try {
        // The QR code is brought to 300 dots, about 37.5 mm at 203 dpi, without smoothing, which
        // would blur the edges of its modules.
        if (tipo == qrCode)
            imagem = dev::ImagemCodigoBarras(dev::Simbologia::QRCode, codigo, 4, 4, false)
                         .scaled(300, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        else
            imagem = dev::ImagemCodigoBarras(SimbologiaDe(tipo), codigo, 3, 180);
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("TSpoolerPadrao: ") + QString::fromUtf8(e.what()));
    }
    DesenharCentralizado(painter, imagem);
}

void TSpoolerPadrao::DesenharImagem(QPainter &painter, const QString &linha)
{
    const QString arquivo = linha.mid(linha.indexOf(kImagem) + kImagem.size());
    QImage imagem;
    // A missing or unreadable logo is left out and the receipt goes on without it.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo) || !imagem.load(arquivo))
        return;
    DesenharCentralizado(painter, imagem);
}

void TSpoolerPadrao::DesenharCentralizado(QPainter &painter, const QImage &imagem)
{
    // Bar codes, QR codes and the logo are made in a receipt printer's dots
    // (203 per inch): drawn at that size whatever the device's resolution,
    // they read the same on a 1200 dpi printer as on the receipt printer.
    const qreal escala = painter.device()->logicalDpiX() / kPontosPorPolegada;
    const QSizeF tamanho = QSizeF(imagem.size()) * escala;
    const qreal largura = ColunasNormal * LarguraColuna(PontosNormal, painter.device());
    // At 203 dpi the text is about 541 pixels wide, so a 300-dot picture starts at about 121; one
    // wider than the text starts at the left edge.
    const qreal x = qMax(0.0, (largura - tamanho.width()) / 2);
    painter.drawImage(QRectF(QPointF(x, Y), tamanho), imagem);
    Y += qCeil(tamanho.height()) + 5;
}

void TSpoolerPadrao::EnviarComando(const QString &comando)
{
    dev::PosPrinter &pos = *ACBrPosPrinter;
    pos.Modelo = ProtocoloDoModelo(fModelo);
    pos.Porta = sImpressora.startsWith(QLatin1String("RAW:")) ? sImpressora : QStringLiteral("RAW:") + sImpressora;
    pos.Mapa = MapaPortasDaEstacao();
    pos.Ativar();
    // Releases the port also when sending the command throws.
    const auto desativar = qScopeGuard([&] { pos.Desativar(); });
    pos.ImprimirImediato(comando);
}

void TSpoolerPadrao::CortarPapel()
{
    try {
        EnviarComando(QStringLiteral("</corte_total>"));
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("TSpoolerPadrao: Erro ao CortarPapel\r") + QString::fromUtf8(e.what()));
    }
}

void TSpoolerPadrao::AbrirGaveta()
{
    try {
        EnviarComando(QStringLiteral("</abre_gaveta>"));
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("TSpoolerPadrao: Erro em AbrirGaveta\r") + QString::fromUtf8(e.what()));
    }
}
