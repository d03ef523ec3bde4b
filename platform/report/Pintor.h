// Paints laid-out pages on a paged device: a PDF file, a printer, the preview.
#pragma once

#include "Pagina.h"

#include <QPainter>

class QPagedPaintDevice;

namespace rpt
{

class Pintor : public PageSink
{
public:
    // The device's page must already be the report's paper with no margins.
    explicit Pintor(QPagedPaintDevice *device);
    void Page(const Report &report, const PageContent &page) override;
    void Finish(const Report &) override;

    // Draws one page's items on a painter already scaled to layout units.
    static void Desenhar(QPainter &p, const PageContent &page);

private:
    QPagedPaintDevice *m_device;
    QPainter m_painter;
    bool m_primeira = true;
};

// Sets a paged device to the report's paper, orientation and no margins.
void Configurar(QPagedPaintDevice &device, const PageSetup &page);

} // namespace rpt
