/*
 * Prints a grid as pages of text: the column layout is taken from the view, the rows from its
 * model. ImprimirGrade prepares the printer and hands it, with a drawing callback, to the
 * installed preview or to Qt's dialog. That callback runs DesenharGrade, which works out the rows
 * per page and paints title, captions, rows and page number in turn.
 */
#include "UImpressaoGrade.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

namespace
{

TExibirPrevia &Exibir()
{
    static TExibirPrevia exibir;
    return exibir;
}

struct Coluna {
    int Logica;
    double Largura; // in printer pixels
    int Alinhamento;
};

// Walks the header in visual order, so columns the operator moved print where they are seen. A
// grid without a model gives an empty list, which also keeps DesenharGrade from using the null
// model in its column loops.
QList<Coluna> Colunas(const QTableView &g, double largura)
{
    QList<Coluna> colunas;
    const QHeaderView *h = g.horizontalHeader();
    const QAbstractItemModel *m = g.model();
    double total = 0;
    for (int v = 0; m && v < m->columnCount(); ++v) {
        const int l = h->logicalIndex(v);
        if (h->isSectionHidden(l))
            continue;
        // The alignment of the first row stands for the whole column; with no rows there is none
        // to read and the column goes left.
        const QVariant a = m->index(0, l).data(Qt::TextAlignmentRole);
        // A very narrow column counts as 20 pixels, so it still gets some room on paper.
        colunas.append({l, double(qMax(h->sectionSize(l), 20)), a.isValid() ? a.toInt() : int(Qt::AlignLeft)});
        total += colunas.last().Largura;
    }
    // The operator's proportions, stretched or squeezed to the page's width.
    for (Coluna &c : colunas)
        c.Largura = c.Largura * largura / qMax(total, 1.0);
    return colunas;
}

} // namespace

void DesenharGrade(QPrinter &aPrinter, const QTableView &aGrade, const QString &aTitulo)
{
    QPainter p(&aPrinter);
    const QRectF pagina = aPrinter.pageLayout().paintRectPixels(aPrinter.resolution());
    // The painter's origin is already the corner of the printable area, so only the size is taken
    // from the page rectangle.
    const QRectF area(0, 0, pagina.width(), pagina.height());
    // Printer pixels per millimetre: the resolution is per inch, and an inch has 25.4 mm.
    const double mm = aPrinter.resolution() / 25.4;
    const double cabecalho = 6.35 * mm;
    const QAbstractItemModel *m = aGrade.model();
    const QList<Coluna> colunas = Colunas(aGrade, area.width());

    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSizeF(8);
    p.setFont(fonte);
    // Measured against the printer, not the screen, so that row height and text agree at its
    // resolution.
    const double linha = QFontMetricsF(fonte, &aPrinter).height() * 1.3;
    const int linhas = m ? m->rowCount() : 0;
    // Takes off the title band, the footer band and the caption row. At least one row per page is
    // kept, which also prevents a division by zero below.
    const int porPagina = qMax(1, int((area.height() - 2 * cabecalho - linha) / linha));
    // Rounds up: 45 rows at 20 per page give (45 + 19) / 20 = 3 pages, and 40 rows give 2. An
    // empty grid still prints one page with title and captions.
    const int paginas = qMax(1, (linhas + porPagina - 1) / porPagina);

    auto celula = [&](double x, double y, const Coluna &c, const QString &texto) {
        const QRectF r(x + 2, y, c.Largura - 4, linha);
        // Only the horizontal part of the model's alignment is used; the text is always centred
        // vertically.
        p.drawText(r, Qt::AlignVCenter | (c.Alinhamento & Qt::AlignHorizontal_Mask), texto);
    };
    for (int pg = 0; pg < paginas; ++pg) {
        // The printer starts on its first page, so a new one is asked for only from the second on.
        if (pg > 0)
            aPrinter.newPage();
        QFont titulo = fonte;
        titulo.setBold(true);
        titulo.setPointSizeF(11);
        p.setFont(titulo);
        p.drawText(QRectF(0, 0, area.width(), cabecalho), Qt::AlignCenter, aTitulo);
        // Back to the small font: the row height was measured with it.
        p.setFont(fonte);
        double y = cabecalho;
        p.fillRect(QRectF(0, y, area.width(), linha), QColor(0xD8, 0xD8, 0xD8));
        double x = 0;
        for (const Coluna &c : colunas) {
            celula(x, y, c, m->headerData(c.Logica, Qt::Horizontal).toString());
            x += c.Largura;
        }
        y += linha;
        for (int r = pg * porPagina; r < qMin(linhas, (pg + 1) * porPagina); ++r, y += linha) {
            x = 0;
            for (const Coluna &c : colunas) {
                celula(x, y, c, m->index(r, c.Logica).data(Qt::DisplayRole).toString());
                x += c.Largura;
            }
        }
        p.drawText(QRectF(0, area.height() - cabecalho, area.width(), cabecalho), Qt::AlignCenter,
                   QString::number(pg + 1));
    }
}

void ImprimirGrade(const QTableView &aGrade, const QString &aTitulo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    printer.setDocName(aTitulo);
    // Captures by reference, so it must not be kept after this function returns; the modal dialog
    // below stays within that limit.
    const auto desenhar = [&](QPrinter *p) { DesenharGrade(*p, aGrade, aTitulo); };
    if (Exibir()) {
        Exibir()(printer, desenhar);
        return;
    }
    QPrintPreviewDialog previa(&printer, aGrade.window());
    previa.setWindowTitle(aTitulo);
    // The dialog asks for painting again when the page setup changes, so the drawing must be
    // repeatable and reads the grid anew each time.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, desenhar);
    previa.showMaximized();
    previa.exec();
}

void SetExibirPrevia(TExibirPrevia aExibir)
{
    Exibir() = std::move(aExibir);
}
