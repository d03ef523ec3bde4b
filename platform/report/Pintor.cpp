#include "Pintor.h"

#include <QPagedPaintDevice>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rpt
{

namespace
{

// Qt's PDF writer builds each page's content in a buffer of some hundred
// kilobytes and frees it when the page is done. With the allocator's own
// thresholds the heap grew for every page and was given back after it, a page
// fault for each new page of memory: more than half of a long report's time
// went there. The heap now keeps that memory for the next page.
void ReutilizarMemoriaDasPaginas()
{
#if defined(__GLIBC__)
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)feito;
#endif
}

} // namespace

void Configurar(QPagedPaintDevice &device, const PageSetup &page)
{
    device.setPageSize(QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter));
    device.setPageOrientation(page.Orient == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

Pintor::Pintor(QPagedPaintDevice *device) : m_device(device)
{
    ReutilizarMemoriaDasPaginas();
}

void Pintor::Page(const Report &report, const PageContent &page)
{
    if (m_primeira) {
        if (!m_painter.begin(m_device))
            throw std::runtime_error("Não foi possível iniciar a impressão.");
        m_primeira = false;
    } else if (!m_device->newPage()) {
        throw std::runtime_error("Não foi possível criar uma nova página.");
    }
    // Drawn at the device's own resolution, not through a scaled painter: a font
    // set in layout units is about 350 pixels high for 10 points, and glyphs
    // that size cost several times more to shape and embed.
    const Escala e{m_device->logicalDpiX() / (25.4 * kUnidadesPorMm),
                   m_device->logicalDpiY() / (25.4 * kUnidadesPorMm)};
    m_painter.save();
    Desenhar(m_painter, page, e);
    if (report.Page.TwoCopies) {
        const double meio = report.Page.LayoutHeight() * kUnidadesPorMm;
        m_painter.setPen(QPen(Qt::black, 10 * e.X, Qt::DashLine));
        m_painter.drawLine(QPointF(0, meio * e.Y),
                           QPointF(report.Page.PaperWidth() * kUnidadesPorMm * e.X, meio * e.Y));
        m_painter.translate(0, meio * e.Y);
        Desenhar(m_painter, page, e);
    }
    m_painter.restore();
}

void Pintor::Finish(const Report &)
{
    if (m_painter.isActive())
        m_painter.end();
}

QRectF Escala::Rect(const QRectF &r) const
{
    return QRectF(r.x() * X, r.y() * Y, r.width() * X, r.height() * Y);
}

QFont Escala::Fonte(const QFont &emUnidades) const
{
    QFont f(emUnidades);
    if (emUnidades.pixelSize() <= 0)
        return f;
    // Points resolve against the device's resolution when the painter takes the font.
    f.setPointSizeF(emUnidades.pixelSize() * 72.0 / (25.4 * kUnidadesPorMm));
    return f;
}

void Pintor::Desenhar(QPainter &p, const PageContent &page, const Escala &e)
{
    // Most texts of a page share a few fonts: convert each one once.
    QFont origem, fonte;
    bool temFonte = false;
    for (const Desenho &d : page.Items) {
        const QRectF r = e.Rect(d.Rect);
        if (d.BackColor.isValid() && d.Kind != Desenho::Linha)
            p.fillRect(r, d.BackColor);
        switch (d.Kind) {
        case Desenho::Texto:
            if (!temFonte || !(d.Font == origem)) {
                origem = d.Font;
                fonte = e.Fonte(d.Font);
                temFonte = true;
                p.setFont(fonte);
            }
            p.setPen(d.Color);
            p.drawText(r, d.Flags, d.Text);
            break;
        case Desenho::Retangulo:
            p.setPen(QPen(d.Color, d.Pen * e.X, d.Style));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case Desenho::Linha:
            p.setPen(QPen(d.Color, d.Pen * e.X, d.Style));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case Desenho::Figura:
            p.drawImage(r, d.Picture);
            break;
        case Desenho::Barras:
            for (const QRectF &b : *d.Bars)
                p.fillRect(QRectF(r.x() + b.x() * r.width(), r.y() + b.y() * r.height(), b.width() * r.width(),
                                  b.height() * r.height()),
                           d.Color);
            break;
        }
        if (d.Frame) {
            p.setPen(QPen(Qt::black, 15 * e.X));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
    }
}

} // namespace rpt
