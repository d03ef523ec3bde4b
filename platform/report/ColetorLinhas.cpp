/*
 * Turns the positioned items of report pages back into rows of cells for a line writer. Page
 * gathers the items of one row and Enviar sorts and sends them. The first column heading row that
 * has text fixes the column positions in m_colunas, which later rows on this and following pages
 * are aligned to by NasColunas.
 */
#include "EscritorLinhas.h"

#include <algorithm>

namespace rpt
{

namespace
{

// A text this close to a heading's left edge starts under it, mm.
constexpr double kTolerancia = 1.0;

} // namespace

void ColetorLinhas::Page(const Report &, const PageContent &page)
{
    QList<Celula> linha;
    int atual = -1;
    bool colunas = false;
    for (const Desenho &d : page.Items) {
        if (d.Kind != Desenho::Texto || d.Band == BandType::PageHeader || d.Band == BandType::PageFooter ||
            (d.Band == BandType::ColumnHeader && page.Number > 1))
            continue;
        // The finished row goes out before `colunas` changes, because the flag describes that row.
        // The first call finds an empty list and sends nothing. Items of one row must follow each
        // other.
        if (d.Row != atual) {
            Enviar(linha, colunas);
            atual = d.Row;
            colunas = d.Band == BandType::ColumnHeader;
        }
        const double x = d.Rect.x() / kUnidadesPorMm;
        // the lines of one memo gather in one cell
        auto mesma = std::find_if(linha.begin(), linha.end(), [x](const Celula &c) { return qAbs(c.X - x) < 0.01; });
        if (mesma != linha.end() && !d.Value.isValid()) {
            if (!d.Text.isEmpty())
                mesma->Text += (mesma->Text.isEmpty() ? QString() : QStringLiteral("\n")) + d.Text;
            continue;
        }
        linha.append({x, d.Text, d.Value, d.Font.bold()});
    }
    Enviar(linha, colunas);
}

QList<Celula> ColetorLinhas::NasColunas(const QList<Celula> &linha) const
{
    QList<Celula> out;
    for (const Celula &c : linha) {
        qsizetype coluna = 0;
        // With headings at 10, 50 and 90 mm, a cell at 49.5 belongs to the second, since 50 <=
        // 50.5. A cell left of the first heading stays in the first column.
        while (coluna + 1 < m_colunas.size() && m_colunas[coluna + 1] <= c.X + kTolerancia)
            ++coluna;
        // Empty cells fill the columns skipped, so a lone cell under the third heading is sent
        // after two blanks.
        while (out.size() < coluna)
            out.append({m_colunas[out.size()], QString(), QVariant(), false});
        out.append(c);
    }
    return out;
}

void ColetorLinhas::Enviar(QList<Celula> &linha, bool colunas)
{
    // a band of nothing but empty texts is no row
    const bool vazia =
        std::all_of(linha.begin(), linha.end(), [](const Celula &c) { return c.Text.trimmed().isEmpty(); });
    if (!vazia) {
        // NasColunas needs the cells from left to right, and the order of drawing need not be
        // that.
        std::stable_sort(linha.begin(), linha.end(), [](const Celula &a, const Celula &b) { return a.X < b.X; });
        if (colunas && m_colunas.isEmpty())
            for (const Celula &c : linha)
                m_colunas << c.X;
        m_escritor.Linha(m_colunas.isEmpty() || colunas ? linha : NasColunas(linha));
    }
    linha.clear();
}

} // namespace rpt
