// Bar codes through zint: the bars of a symbol as fractions of its box, so
// they scale to whatever size the report gives them and stay sharp.
#pragma once

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace rpt
{

using Barras = std::shared_ptr<const std::vector<QRectF>>;

// The bars of `texto` in the zint symbology; throws std::runtime_error with
// the reason when the text cannot be encoded.
Barras CodificarBarras(int symbology, const QString &texto);

} // namespace rpt
