// Paints laid-out pages on a paged device: a PDF file, a printer, the preview.
#pragma once

#include "Pagina.h"

#include <QPainter>

class QPagedPaintDevice;

namespace rpt
{

// From layout units to a device's pixels.
struct Escala {
    double X = 1, Y = 1;
    QRectF Rect(const QRectF &unidades) const;
    QFont Fonte(const QFont &emUnidades) const;
};

class Pintor : public PageSink
{
public:
    // The device's page must already be the report's paper with no margins.
    explicit Pintor(QPagedPaintDevice *device);
    void Page(const Report &report, const PageContent &page) override;
    void Finish(const Report &) override;

    // Draws one page's items on an unscaled painter of the device.
    static void Desenhar(QPainter &p, const PageContent &page, const Escala &e);

private:
    QPagedPaintDevice *m_device;
    QPainter m_painter;
    bool m_primeira = true;
};

// Sets a paged device to the report's paper, orientation and no margins.
void Configurar(QPagedPaintDevice &device, const PageSetup &page);

} // namespace rpt
