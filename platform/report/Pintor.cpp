#include "Pintor.h"

#include <QFontMetricsF>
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

// How far a text keeps from the edge of its box, in lines of its font: a
// label and the value in the next box stay apart for any reader of the page.
constexpr double kFolga = 0.2;
// The smallest a text is drawn to fit its box; shorter still, it is cut with "…".
constexpr double kMenorEscala = 0.5;

double Largura(const QFontMetricsF &m, const QString &texto)
{
    return m.size(0, texto).width();
}

QString Encurtar(const QFontMetricsF &m, const QString &texto, double largura)
{
    QStringList linhas = texto.split(u'\n');
    for (QString &l : linhas)
        l = m.elidedText(l, Qt::ElideRight, largura);
    return linhas.join(u'\n');
}

// A text of one line (or of lines it breaks itself) is measured with the
// device's own metrics, which need not be those it was laid out with: when it
// would reach the edge of its box, into the next one, it is drawn smaller.
void DesenharTexto(QPainter &p, const QRectF &r, int flags, const QString &texto)
{
    if (texto.isEmpty())
        return;
    if (flags & Qt::TextWordWrap) {
        p.drawText(r, flags, texto);
        return;
    }
    const QFont fonte = p.font();
    QFontMetricsF m(fonte, p.device());
    const double cabe = r.width() - kFolga * m.height();
    double largura = Largura(m, texto);
    if (largura <= cabe || cabe <= 0 || fonte.pointSizeF() <= 0) {
        p.drawText(r, flags, texto);
        return;
    }
    QFont menor(fonte);
    const double menorTamanho = fonte.pointSizeF() * kMenorEscala;
    // the metrics of a size are not quite proportional: measured again after each step
    for (int i = 0; i < 4 && largura > cabe && menor.pointSizeF() > menorTamanho; ++i) {
        menor.setPointSizeF(std::max(menorTamanho, menor.pointSizeF() * cabe / largura * 0.99));
        m = QFontMetricsF(menor, p.device());
        largura = Largura(m, texto);
    }
    p.setFont(menor);
    p.drawText(r, flags, largura <= cabe ? texto : Encurtar(m, texto, r.width() - kFolga * m.height()));
    p.setFont(fonte);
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
            DesenharTexto(p, r, d.Flags, d.Text);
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
