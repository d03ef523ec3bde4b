// A laid-out page: what to draw where, in hundredths of a millimetre from the
// paper's top-left corner, and the sinks that take pages one at a time.
#pragma once

#include "Report.h"

#include <memory>
#include <vector>

namespace rpt
{

// Layout units per millimetre: fonts become whole pixel sizes with little loss.
constexpr double kUnidadesPorMm = 100.0;

struct Desenho {
    enum Tipo { Texto, Retangulo, Linha, Figura, Barras };
    Tipo Kind = Texto;
    QRectF Rect; // units
    QString Text;
    QVariant Value; // the element's value, for spreadsheet exports
    QFont Font;     // pixel size in units
    QColor Color = Qt::black;
    QColor BackColor;
    int Flags = 0; // Qt alignment and word wrap
    double Pen = 20;
    Qt::PenStyle Style = Qt::SolidLine;
    bool Frame = false;
    QImage Picture;
    std::shared_ptr<const std::vector<QRectF>> Bars; // fractions of Rect
    int Row = 0;                                     // which printed band it came from
    BandType Band = BandType::Detail;
};

struct PageContent {
    int Number = 0;
    std::vector<Desenho> Items;
};

class PageSink
{
public:
    virtual ~PageSink() = default;
    virtual void Page(const Report &report, const PageContent &page) = 0;
    virtual void Finish(const Report &) {}
};

// A font of `pontos` points as a pixel size in layout units.
QFont FonteEmUnidades(const QFont &pontos);

} // namespace rpt
