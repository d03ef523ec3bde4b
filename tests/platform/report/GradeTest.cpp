/*
 * Turns a QTableView into a report, exports it to PDF and reads back the page count and text to
 * check what a printed grid contains. A second test hands an empty grid to the previewing entry
 * point and expects a message and no preview. Scripted prompts and a viewer hook take the place of
 * the dialogs there.
 */
#include "Exportar.h"
#include "Ferramentas.h"
#include "ImpressaoGrade.h"
#include "ScriptedPrompts.h"
#include "Visualizar.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;
using namespace rpttest;

TEST(ImpressaoGrade, ImprimeAsColunasVisiveisEmPaisagem)
{
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({"Código", "Nome", "Oculta"});
    for (int i = 1; i <= 80; ++i)
        m.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("Pessoa %1").arg(i)),
                     new QStandardItem("segredo")});
    QTableView v;
    v.setModel(&m);
    v.setColumnHidden(2, true);
    v.horizontalHeader()->moveSection(1, 0); // the operator put the name first

    auto g = MontarRelatorioGrade(v, "Lista de pessoas");
    EXPECT_EQ(g->Relatorio.Page.Orient, Orientation::Landscape);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("g.pdf");
    Exportar(g->Relatorio, Formato::Pdf, pdf);
    const int n = PaginasPdf(pdf);
    ASSERT_GE(n, 2);
    const QString texto = TextoPdf(pdf, true);
    EXPECT_EQ(texto.count("Lista de pessoas"), n);
    // arg() puts the same number in both markers, so with two pages this looks for "Página 2 de
    // 2", the last page's label.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(n)));
    EXPECT_TRUE(texto.contains(QRegularExpression("Nome\\s+Código")));
    EXPECT_TRUE(texto.contains(QRegularExpression("Pessoa 80\\s+80")));
    EXPECT_FALSE(texto.contains("segredo"));
    EXPECT_FALSE(texto.contains("Oculta"));
}

TEST(ImpressaoGrade, GradeVaziaSoAvisa)
{
    QStandardItemModel m(0, 2);
    QTableView v;
    v.setModel(&m);
    testsupport::ScriptedPrompts p;
    p.ExpectMessage("Não existe dados para exibir.");
    bool mostrou = false;
    // The lambda refers to a local, so the hook is replaced again before the test returns.
    SetVisualizador([&](Report &) { mostrou = true; });
    EXPECT_FALSE(VisualizarGrade(v, "Lista"));
    SetVisualizador({});
    EXPECT_FALSE(mostrou);
}
