/*
 * Copies the displayed texts of a grid or item model into an in-memory table and builds a
 * landscape report over it. The two MontarRelatorioGrade overloads only choose the columns and
 * their weights; Montar does the rest, first filling the table, then laying out the bands.
 * VisualizarGrade adds the check for an empty grid and opens the preview.
 */
#include "ImpressaoGrade.h"

#include "Prompt.h"
#include "Visualizar.h"

#include <QHeaderView>
#include <QTableView>

namespace rpt
{
namespace
{

struct Coluna {
    int Indice;
    double Peso;
};

std::unique_ptr<RelatorioGrade> Montar(const QAbstractItemModel &model, const QString &titulo,
                                       const std::vector<Coluna> &colunas)
{
    // Built on the heap because the report and its fields point at Dados inside the same object;
    // moving the unique_ptr leaves those addresses valid.
    auto g = std::make_unique<RelatorioGrade>();
    Report &r = g->Relatorio;
    r.Title = titulo;
    r.Page.Orient = Orientation::Landscape;
    const double largura = r.Page.PrintableWidth();

    // Fields are named by position, c0, c1 and so on, so equal or empty column titles cannot
    // clash. The detail band below looks them up by the same names.
    for (size_t i = 0; i < colunas.size(); ++i)
        g->Dados.AddField(data::FieldDef(QStringLiteral("c%1").arg(i), data::FieldType::String, 4000));
    g->Dados.CreateDataSet();
    for (int linha = 0; linha < model.rowCount(); ++linha) {
        g->Dados.Append();
        // data() without a role gives the display text, so the print shows what the grid shows, as
        // strings.
        for (size_t i = 0; i < colunas.size(); ++i)
            g->Dados.FieldAt(int(i))->SetAsString(model.index(linha, colunas[i].Indice).data().toString());
        g->Dados.Post();
    }
    g->Dados.First();
    r.SetDataSet(&g->Dados);

    Band *cabecalho = r.AddBand(BandType::PageHeader, 12);
    Label *t = cabecalho->AddLabel(0, 0, largura * 0.75, 8, titulo);
    t->Font.setPointSize(14);
    t->Font.setBold(true);
    Label *data = cabecalho->AddLabel(largura * 0.75, 0, largura * 0.25, 8, QStringLiteral("[Date] [Time]"));
    data->Alignment = Qt::AlignRight | Qt::AlignVCenter;

    Band *titulos = r.AddBand(BandType::ColumnHeader, 7);
    Band *detalhe = r.AddBand(BandType::Detail, 5);
    double total = 0;
    for (const Coluna &c : colunas)
        total += c.Peso;
    double x = 0;
    for (size_t i = 0; i < colunas.size(); ++i) {
        // Each column gets its share of the width: weights 100 and 300 on 280 mm give 70 and 210
        // mm. The boxes are made 1 mm narrower so that neighbouring texts do not touch.
        const double w = total > 0 ? largura * colunas[i].Peso / total : 0;
        // The header's alignment serves the title and the cells under it. Only its horizontal part
        // is taken, as both are centred vertically.
        const QVariant alinhamento = model.headerData(colunas[i].Indice, Qt::Horizontal, Qt::TextAlignmentRole);
        const Qt::Alignment horizontal = alinhamento.isValid()
                                             ? Qt::Alignment(alinhamento.toInt()) & Qt::AlignHorizontal_Mask
                                             : Qt::Alignment(Qt::AlignLeft);
        Label *h = titulos->AddLabel(x, 0, w - 1, 6, model.headerData(colunas[i].Indice, Qt::Horizontal).toString());
        h->Font.setBold(true);
        h->Alignment = horizontal | Qt::AlignVCenter;
        FieldElement *f = detalhe->AddField(x, 0, w - 1, 5, &g->Dados, QStringLiteral("c%1").arg(i));
        f->Font.setPointSize(9);
        f->Alignment = horizontal | Qt::AlignVCenter;
        x += w;
    }
    titulos->Add<Shape>(0, 6, largura, 1)->Kind = Shape::HorizontalLine;

    Band *rodape = r.AddBand(BandType::PageFooter, 8);
    rodape->Add<Shape>(0, 0, largura, 1)->Kind = Shape::HorizontalLine;
    Label *pagina = rodape->AddLabel(0, 2, largura, 6, QStringLiteral("Página [Page#] de [TotalPages#]"));
    pagina->Alignment = Qt::AlignCenter;
    return g;
}

} // namespace

std::unique_ptr<RelatorioGrade> MontarRelatorioGrade(const QTableView &view, const QString &titulo)
{
    std::vector<Coluna> colunas;
    const QHeaderView *h = view.horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        // The loop follows the screen order, while the model and the view's width calls want
        // logical indexes: if column 2 was dragged to the front, visual 0 gives 2.
        const int logica = h->logicalIndex(visual);
        if (!view.isColumnHidden(logica) && view.columnWidth(logica) > 0)
            colunas.push_back({logica, double(view.columnWidth(logica))});
    }
    // The view must have a model here; VisualizarGrade tests that before calling.
    return Montar(*view.model(), titulo, colunas);
}

std::unique_ptr<RelatorioGrade> MontarRelatorioGrade(const QAbstractItemModel &model, const QString &titulo)
{
    std::vector<Coluna> colunas;
    for (int c = 0; c < model.columnCount(); ++c)
        colunas.push_back({c, 1.0});
    return Montar(model, titulo, colunas);
}

bool VisualizarGrade(const QTableView &view, const QString &titulo, QWidget *parent)
{
    if (!view.model() || view.model()->rowCount() == 0) {
        ui::PromptRequest req;
        req.Text = QStringLiteral("Não existe dados para exibir.");
        req.Caption = titulo;
        req.Flags = ui::MbIconInformation;
        ui::Prompts().Ask(req);
        return false;
    }
    // The report lives only until this function returns, so Visualizar must be done with it by
    // then.
    auto g = MontarRelatorioGrade(view, titulo);
    Visualizar(g->Relatorio, parent);
    return true;
}

} // namespace rpt
