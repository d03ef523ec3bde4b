// Our preview of a label: the objects drawn where the printer would put them.
#include "Etiqueta.h"
#include "ImagemCodigoBarras.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace dev
{

namespace
{

// The font is sized by height alone and its width follows as a stretch, so both multipliers act on
// one pixel size.
void DesenharTexto(QPainter &p, const ObjetoEtiqueta &o, int altura, DpiEtiqueta dpi, bool origemInferior)
{
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    const int px = qMax(1, MmParaPontos(AlturaFonteMm(o.Fonte) * qMax(1, o.MultV), dpi));
    fonte.setPixelSize(px);
    // Stretch is a percentage of the width natural at this height: MultH 2 with MultV 1 gives 200,
    // MultH 1 with MultV 2 gives 50.
    fonte.setStretch(qBound(1, 100 * qMax(1, o.MultH) / qMax(1, o.MultV), 4000));
    p.setFont(fonte);
    // With a bottom origin YMm locates the text's lower edge: height 400, Y at 80 dots and 24
    // pixels of text put the top at 296.
    const int topo = origemInferior ? altura - MmParaPontos(o.YMm, dpi) - px : MmParaPontos(o.YMm, dpi);
    // drawText takes the baseline, hence the ascent added to the top.
    p.drawText(MmParaPontos(o.XMm, dpi), topo + QFontMetrics(fonte).ascent(), o.Conteudo);
}

void DesenharBarras(QPainter &p, const ObjetoEtiqueta &o, int altura, DpiEtiqueta dpi, bool origemInferior)
{
    const int barras = qMax(1, MmParaPontos(o.AlturaMm, dpi));
    const QImage simbolo =
        ImagemCodigoBarras(Simbologia::Code128, o.Conteudo, qMax(1, o.BarraFina), barras, o.MostrarCodigo);
    // Only the bars' height is subtracted, so digits, when shown, hang below YMm.
    const int topo = origemInferior ? altura - MmParaPontos(o.YMm, dpi) - barras : MmParaPontos(o.YMm, dpi);
    p.drawImage(QPoint(MmParaPontos(o.XMm, dpi), topo), simbolo);
}

} // namespace

QImage DesenharEtiqueta(const QList<ObjetoEtiqueta> &objetos, double larguraMm, double alturaMm, DpiEtiqueta dpi,
                        bool origemInferior)
{
    // At least one pixel each way, as QPainter cannot paint on a null image.
    const int largura = qMax(1, MmParaPontos(larguraMm, dpi));
    const int altura = qMax(1, MmParaPontos(alturaMm, dpi));
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setPen(Qt::black);
    for (const ObjetoEtiqueta &o : objetos) {
        if (o.tipo == ObjetoEtiqueta::Texto)
            DesenharTexto(p, o, altura, dpi, origemInferior);
        else
            DesenharBarras(p, o, altura, dpi, origemInferior);
    }
    return imagem;
}

} // namespace dev
