#include "Pintor.h"

#include <QPagedPaintDevice>
#include <stdexcept>

namespace rpt
{

void Configurar(QPagedPaintDevice &device, const PageSetup &page)
{
    device.setPageSize(QPageSize(QSizeF(page.Width, page.Height), QPageSize::Millimeter));
    device.setPageOrientation(page.Orient == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

Pintor::Pintor(QPagedPaintDevice *device) : m_device(device)
{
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
    m_painter.save();
    m_painter.scale(m_device->logicalDpiX() / (25.4 * kUnidadesPorMm),
                    m_device->logicalDpiY() / (25.4 * kUnidadesPorMm));
    Desenhar(m_painter, page);
    if (report.Page.TwoCopies) {
        const double meio = report.Page.LayoutHeight() * kUnidadesPorMm;
        m_painter.setPen(QPen(Qt::black, 10, Qt::DashLine));
        m_painter.drawLine(QPointF(0, meio), QPointF(report.Page.PaperWidth() * kUnidadesPorMm, meio));
        m_painter.translate(0, meio);
        Desenhar(m_painter, page);
    }
    m_painter.restore();
}

void Pintor::Finish(const Report &)
{
    if (m_painter.isActive())
        m_painter.end();
}

void Pintor::Desenhar(QPainter &p, const PageContent &page)
{
    for (const Desenho &d : page.Items) {
        if (d.BackColor.isValid() && d.Kind != Desenho::Linha)
            p.fillRect(d.Rect, d.BackColor);
        switch (d.Kind) {
        case Desenho::Texto:
            p.setFont(d.Font);
            p.setPen(d.Color);
            p.drawText(d.Rect, d.Flags, d.Text);
            break;
        case Desenho::Retangulo:
            p.setPen(QPen(d.Color, d.Pen, d.Style));
            p.setBrush(Qt::NoBrush);
            p.drawRect(d.Rect);
            break;
        case Desenho::Linha:
            p.setPen(QPen(d.Color, d.Pen, d.Style));
            p.drawLine(d.Rect.topLeft(), d.Rect.bottomRight());
            break;
        case Desenho::Figura:
            p.drawImage(d.Rect, d.Picture);
            break;
        case Desenho::Barras:
            for (const QRectF &b : *d.Bars)
                p.fillRect(QRectF(d.Rect.x() + b.x() * d.Rect.width(), d.Rect.y() + b.y() * d.Rect.height(),
                                  b.width() * d.Rect.width(), b.height() * d.Rect.height()),
                           d.Color);
            break;
        }
        if (d.Frame) {
            p.setPen(QPen(Qt::black, 15));
            p.setBrush(Qt::NoBrush);
            p.drawRect(d.Rect);
        }
    }
}

} // namespace rpt
