/*
 * Has zint lay out a symbol as vector rectangles and converts them to fractions of the symbol's
 * size. The symbol is freed on every exit, including the exceptions.
 */
#include "CodigoBarras.h"

#include <stdexcept>
#include <zint.h>

namespace rpt
{

Barras CodificarBarras(int symbology, const QString &texto)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        throw std::runtime_error("Sem memória para o código de barras.");
    s->symbology = symbology;
    s->show_hrt = 0;
    const QByteArray dados = texto.toUtf8();
    const int r = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                                                    int(dados.size()), 0);
    // Codes below ZINT_ERROR are warnings and still give a usable symbol. The size test also keeps
    // the divisions below from dividing by zero.
    if (r >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0)
        throw std::runtime_error(QStringLiteral("Código de barras \"%1\" inválido: %2")
                                     .arg(texto, QString::fromUtf8(s->errtxt))
                                     .toStdString());
    auto barras = std::make_shared<std::vector<QRectF>>();
    const double w = s->vector->width, h = s->vector->height;
    // In a symbol 200 wide, a bar at x 20 with width 2 becomes x 0.1 and width 0.01.
    for (const zint_vector_rect *b = s->vector->rectangles; b; b = b->next)
        barras->push_back(QRectF(b->x / w, b->y / h, b->width / w, b->height / h));
    return barras;
}

} // namespace rpt
