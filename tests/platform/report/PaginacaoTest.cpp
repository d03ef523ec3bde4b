#include "Exportar.h"
#include "Ferramentas.h"
#include "MemTable.h"
#include "Report.h"
#include "Visualizar.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace rpt;

namespace
{

// Six records in three groups.
struct Pedidos {
    data::MemTable t;
    Pedidos()
    {
        t.AddField(data::FieldDef("grupo", data::FieldType::String, 10));
        t.AddField(data::FieldDef("item", data::FieldType::String, 20));
        t.CreateDataSet();
        for (const char *g : {"A", "A", "B", "B", "C", "C"}) {
            t.Append();
            t.FieldByName("grupo")->SetAsString(g);
            t.FieldByName("item")->SetAsString(QStringLiteral("item %1").arg(t.RecordCount() + 1));
            t.Post();
        }
    }
};

TEST(Paginacao, NovaPaginaPorGrupoOuPorRegistro)
{
    struct Caso {
        const char *nome;
        bool porGrupo, porRegistro;
        int paginas;
    } casos[] = {{"junto", false, false, 1}, {"por grupo", true, false, 3}, {"por registro", false, true, 6}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Pedidos p;
        Report r;
        r.SetDataSet(&p.t);
        Band *g = r.AddGroup("grupo", 6);
        g->ForceNewPage = c.porGrupo;
        g->AddField(0, 0, 50, 6, &p.t, "grupo");
        Band *d = r.AddBand(BandType::Detail, 6);
        d->ForceNewPage = c.porRegistro;
        d->AddField(0, 0, 50, 6, &p.t, "item");
        EXPECT_EQ(r.Prepare(), c.paginas);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        Exportar(r, Formato::Pdf, pdf);
        EXPECT_EQ(rpttest::PaginasPdf(pdf), c.paginas);
        // the dataset is left where it was
        EXPECT_EQ(p.t.RecNo(), 6);
    }
}

// The modal preview paints the pages and offers the exports.
TEST(Paginacao, PreviewMostraAsPaginas)
{
    Pedidos p;
    Report r;
    r.Title = "Pedidos";
    r.SetDataSet(&p.t);
    r.AddBand(BandType::Detail, 6)->AddField(0, 0, 50, 6, &p.t, "item");
    bool viu = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        viu =
            dlg->windowTitle() == "Pedidos" && dlg->findChild<QToolBar *>()->actions().last()->text() == "Exportar...";
        dlg->reject();
    });
    Visualizar(r);
    EXPECT_TRUE(viu);
}

} // namespace
