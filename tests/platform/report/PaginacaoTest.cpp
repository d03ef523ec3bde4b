#include "Exportar.h"
#include "Ferramentas.h"
#include "MemTable.h"
#include "Report.h"
#include "ScriptedPrompts.h"
#include "Visualizar.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <functional>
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
    // The items, one a line, in a report titled "Pedidos".
    void Listar(Report &r)
    {
        r.Title = "Pedidos";
        r.SetDataSet(&t);
        r.AddBand(BandType::Detail, 6)->AddField(0, 0, 50, 6, &t, "item");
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
    p.Listar(r);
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

// The file an export writes: a typed extension of one of the formats decides,
// otherwise the filter chosen, whose extension the name gets.
TEST(Paginacao, ArquivoEFormatoDaExportacao)
{
    const struct {
        const char *nome, *filtro, *arquivo;
        Formato formato;
    } casos[] = {{"/t/clientes", "*.csv", "/t/clientes.csv", Formato::Csv},
                 {"/t/clientes.", "*.xlsx", "/t/clientes.xlsx", Formato::Xlsx},
                 {"/t/mes.2026", "*.html;*.htm", "/t/mes.2026.html", Formato::Html},
                 {"/t/clientes", "", "/t/clientes.pdf", Formato::Pdf},
                 {"/t/clientes.TXT", "*.csv", "/t/clientes.TXT", Formato::Texto},
                 {"/t/clientes.odt", "*.pdf", "/t/clientes.odt", Formato::Odt}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const Destino d = DestinoEscolhido(QString::fromLatin1(c.nome), QString::fromLatin1(c.filtro));
        EXPECT_EQ(d.Arquivo, QString::fromLatin1(c.arquivo));
        EXPECT_EQ(int(d.Tipo), int(c.formato));
    }
}

// Opens the report's preview and presses its "Exportar..." once; `antes` runs
// with the preview shown, before the press.
void ExportarPeloPreview(Report &r, const std::function<void()> &antes = {})
{
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        if (antes)
            antes();
        preview->findChild<QToolBar *>()->actions().last()->trigger();
        preview->reject();
    });
    Visualizar(r);
}

QByteArray Conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char *const PedidosCsv = "\xEF\xBB\xBFitem 1\r\nitem 2\r\nitem 3\r\nitem 4\r\nitem 5\r\nitem 6\r\n";

// From the preview, through the real save dialog: CSV chosen and a name typed
// without extension write a CSV, under the name with ".csv".
TEST(Paginacao, ExportarDoPreviewEscreveOFormatoEscolhido)
{
    Pedidos p;
    Report r;
    p.Listar(r);
    QTemporaryDir dir;
    const QString digitado = dir.filePath("pedidos");
    ExportarPeloPreview(r, [&] {
        QTimer::singleShot(0, [&] {
            auto *salvar = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(salvar, nullptr);
            const QStringList filtros = salvar->nameFilters();
            const auto csv = std::find_if(filtros.begin(), filtros.end(),
                                          [](const QString &f) { return f.contains(QLatin1String("*.csv")); });
            ASSERT_NE(csv, filtros.end());
            salvar->selectNameFilter(*csv);
            salvar->selectFile(digitado);
            static_cast<QDialog *>(salvar)->accept(); // as the "Save" button does
        });
    });
    EXPECT_FALSE(QFile::exists(digitado));
    EXPECT_EQ(Conteudo(digitado + ".csv").toStdString(), PedidosCsv);
}

// A file of the name with the extension added is replaced only when the
// operator says so: the dialog asked about the name as typed.
TEST(Paginacao, ExportarPerguntaAntesDeSubstituirOArquivoComAExtensao)
{
    Pedidos p;
    Report r;
    p.Listar(r);
    QTemporaryDir dir;
    const QString digitado = dir.filePath("pedidos");
    QFile antigo(digitado + ".csv");
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    for (const auto &[resposta, esperado] :
         {std::pair{ui::IdNo, std::string("antigo")}, std::pair{ui::IdYes, std::string(PedidosCsv)}}) {
        testsupport::ScriptedPrompts prompts;
        testsupport::Expectation salvar;
        salvar.Kind = ui::PromptKind::SaveFile;
        salvar.Answer.Button = ui::IdOk;
        salvar.Answer.Value = digitado;
        salvar.Answer.Filter = QStringLiteral("*.csv");
        prompts.Expect(salvar).ExpectMessage(QStringLiteral("já existe"), resposta);
        ExportarPeloPreview(r);
        EXPECT_EQ(Conteudo(digitado + ".csv").toStdString(), esperado);
    }
}

} // namespace
