// Bar-code and QR pictures for drawing on a page (zint).
#pragma once

#include <QImage>
#include <QString>

namespace dev
{

enum class Simbologia {
    Ean13,
    Ean8,
    UpcA,
    Code93,
    Code39,
    Codabar,
    Msi,
    Code11,
    Pdf417,
    Code128,
    I2of5,
    S2of5,
    QRCode
};

// Black on white; `moduloPx` pixels per narrow bar, bars `alturaPx` high (the
// picture grows by the digits when `mostrarTexto`). Throws std::runtime_error
// with zint's reason for data the symbology refuses.
QImage ImagemCodigoBarras(Simbologia simbologia, const QString &codigo, int moduloPx, int alturaPx,
                          bool mostrarTexto = true);

} // namespace dev
