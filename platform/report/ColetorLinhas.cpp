#include "EscritorLinhas.h"

#include <algorithm>

namespace rpt
{

void ColetorLinhas::Page(const Report &, const PageContent &page)
{
    QList<Celula> linha;
    int atual = -1;
    for (const Desenho &d : page.Items) {
        if (d.Kind != Desenho::Texto || d.Band == BandType::PageFooter ||
            (d.Band == BandType::PageHeader && page.Number > 1))
            continue;
        if (d.Row != atual) {
            Enviar(linha);
            atual = d.Row;
        }
        const double x = d.Rect.x() / kUnidadesPorMm;
        // the lines of one memo gather in one cell
        auto mesma = std::find_if(linha.begin(), linha.end(), [x](const Celula &c) { return qAbs(c.X - x) < 0.01; });
        if (mesma != linha.end() && !d.Value.isValid()) {
            mesma->Text += u'\n' + d.Text;
            continue;
        }
        linha.append({x, d.Text, d.Value, d.Font.bold()});
    }
    Enviar(linha);
}

void ColetorLinhas::Enviar(QList<Celula> &linha)
{
    linha.removeIf([](const Celula &c) { return c.Text.trimmed().isEmpty(); });
    if (!linha.isEmpty()) {
        std::stable_sort(linha.begin(), linha.end(), [](const Celula &a, const Celula &b) { return a.X < b.X; });
        m_escritor.Linha(linha);
    }
    linha.clear();
}

} // namespace rpt
