/*
 * Encodes text as a bar code or QR symbol with zint and returns it as an RGB image. The symbology
 * is mapped to zint's own code, the pixel sizes are turned into zint's scale and module units, and
 * the bitmap zint renders is copied pixel by pixel. Failures come out as std::runtime_error, so a
 * caller gets either a complete picture or an exception.
 */
#include "ImagemCodigoBarras.h"

#include <memory>
#include <stdexcept>
#include <zint.h>

namespace dev
{

namespace
{

int CodigoZint(Simbologia s)
{
    switch (s) {
    case Simbologia::Ean13:
    case Simbologia::Ean8:
        return BARCODE_EANX; // the length decides
    case Simbologia::UpcA:
        return BARCODE_UPCA;
    case Simbologia::Code93:
        return BARCODE_CODE93;
    case Simbologia::Code39:
        return BARCODE_CODE39;
    case Simbologia::Codabar:
        return BARCODE_CODABAR;
    case Simbologia::Msi:
        return BARCODE_MSI_PLESSEY;
    case Simbologia::Code11:
        return BARCODE_CODE11;
    case Simbologia::Pdf417:
        return BARCODE_PDF417;
    case Simbologia::Code128:
        return BARCODE_CODE128;
    case Simbologia::I2of5:
        return BARCODE_C25INTER;
    case Simbologia::S2of5:
        return BARCODE_C25IND; // "standard" 2 of 5 is the industrial one
    case Simbologia::QRCode:
        return BARCODE_QRCODE;
    }
    // Reached only by a value outside the enumeration, since the switch handles each enumerator.
    return BARCODE_CODE128;
}

} // namespace

QImage ImagemCodigoBarras(Simbologia simbologia, const QString &codigo, int moduloPx, int alturaPx, bool mostrarTexto)
{
    // The deleter frees the symbol and its bitmap on the throwing paths too.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        throw std::runtime_error("Sem memória para o código de barras.");
    s->symbology = CodigoZint(simbologia);
    // Must agree with the toUtf8 below: in this mode zint reads the input as UTF-8.
    s->input_mode = UNICODE_MODE;
    // zint draws one module as two pixels at scale 1.
    s->scale = float(qMax(1, moduloPx)) / 2.0f;
    // Height is counted in modules: 80 pixels with 2-pixel modules is 40.
    s->height = float(qMax(1, alturaPx)) / float(qMax(1, moduloPx));
    s->show_hrt = mostrarTexto ? 1 : 0;
    // Linear symbols need their quiet zone; a QR picture is stretched to a square, so none.
    s->whitespace_width = simbologia == Simbologia::QRCode ? 0 : 10;
    const QByteArray dados = codigo.toUtf8();
    const int r = ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                                             int(dados.size()), 0);
    // Lower non-zero results are zint warnings; the symbol exists and is still drawn.
    if (r >= ZINT_ERROR)
        throw std::runtime_error(QStringLiteral("Código de barras inválido (%1): %2")
                                     .arg(codigo, QString::fromLatin1(s->errtxt))
                                     .toStdString());
    // The bitmap is packed as three bytes per pixel, row after row without padding, so p simply
    // runs on across rows.
    QImage imagem(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
    const unsigned char *p = s->bitmap;
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x, p += 3)
            imagem.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    return imagem;
}

} // namespace dev
