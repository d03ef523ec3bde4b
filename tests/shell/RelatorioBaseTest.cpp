/*
 * Prints small reports against the prepared report database and reads the text back from the
 * resulting PDF. PreviewEmPdf takes the viewer's place, so a print ends in an export to a
 * temporary file and a count of how often the preview was reached. The fixture puts a known office
 * in the global Empresa, which feeds the report header, and restores the old one afterwards.
 * BtnPrintClick prepares SQL and captions and then hands over to TrptFiltrado. Tests call it
 * directly to catch errors as exceptions, or click the button to get them as message boxes.
 */
#include "BancoRelatorios.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UrptFiltrado.h"
#include "UrptSimples.h"
#include "Visualizar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace rpttest;

namespace
{

// A descendant as the client reports write them: its SQL, a city filter,
// the title and filter labels, the detail fields.
class TrptClientesTeste : public TrptFiltrado
{
public:
    QLineEdit *edtCidade = new QLineEdit(this);

    TrptClientesTeste()
    {
        setWindowTitle("Relatório de Clientes");
        zqMestre->SetSQL({"SELECT id, nome, cidade", "FROM clientes_rpt", "", "", "", "", "ORDER BY id", "", ""});
        // Taken before any filter is applied, so it keeps the plain statement that every print
        // goes back to.
        SQLBase = zqMestre->SQLText();
        AdicionarFiltro(edtCidade);
        DetailBand1->AddField(0, 0, 80, 6, zqMestre, "nome");
        DetailBand1->AddField(90, 0, 60, 6, zqMestre, "cidade");
        MasterData1->AddField(0, 0, 80, 5, zqMestre, "nome");
    }
    void BtnPrintClick() override
    {
        // Without this reset, the WHERE of an earlier print would remain after the operator clears
        // the city.
        zqMestre->SetSQLText(SQLBase);
        // An empty city leaves the line blank and prints all clients. Quote turns the typed text
        // into an SQL literal, so it is not joined to the statement raw.
        if (!edtCidade->text().isEmpty())
            zqMestre->SetSQLLine(4, "WHERE cidade = " + zqMestre->GetConnection()->Quote(edtCidade->text()));
        // Both titles are set because either layout may be printed: the QuickRep one, or the
        // second report when QuickRep has no dataset.
        QRLTitulo->Caption = "Clientes por cidade";
        frxTitulo->Caption = "Clientes por cidade";
        QRLabelFiltro->Caption = "Cidade: " + edtCidade->text();
        // Comes last because the inherited method runs the print with the SQL and captions set
        // above.
        TrptFiltrado::BtnPrintClick();
    }
};

// The preview replaced by a PDF the test reads.
struct PreviewEmPdf {
    // Declared before pdf, whose initializer uses it. The directory goes away with this object, so
    // the PDF has to be read while the object is in scope. A second print writes to the same path.
    QTemporaryDir dir;
    QString pdf = dir.filePath("preview.pdf");
    int vezes = 0;
    PreviewEmPdf()
    {
        // The callback keeps a pointer to this object, which therefore must not be copied or
        // outlived by the viewer setting.
        rpt::SetVisualizador([this](rpt::Report &r) {
            ++vezes;
            rpt::Exportar(r, rpt::Formato::Pdf, pdf);
        });
    }
    ~PreviewEmPdf() { rpt::SetVisualizador({}); }
};

struct RelatorioBase : ::testing::Test {
    // Copied when the fixture is constructed, which is before SetUp overwrites the global.
    TEmpresa antes = Empresa;
    void SetUp() override
    {
        bancorelatorios::Preparar();
        // Starts from a blank record so that Numero and Email are empty; the checks for missing
        // separators depend on that.
        Empresa = TEmpresa();
        Empresa.RazaoSocial = "Contábil D'Ávila Ltda";
        Empresa.Logradouro = "Rua das Flores";
        Empresa.Bairro = "Centro";
        Empresa.Cidade = "Campinas";
        Empresa.UF = "SP";
        Empresa.Tel = "(19) 3333-0000";
    }
    void TearDown() override { Empresa = antes; }
};

TEST(LinhasEmpresa, SeparadoresSoComNumeroEEmail)
{
    TEmpresa e;
    e.RazaoSocial = "X";
    e.Logradouro = "Rua A";
    e.Tel = "1234";
    e.Cidade = "Limeira";
    e.UF = "SP";
    // Missing data leaves an empty string in its place instead of shortening the list, so the
    // positions used below, 1 for the street and 4 for the contacts, stay the same.
    EXPECT_EQ(LinhasEmpresa(e), QStringList({"X", "Rua A", "", "Limeira - SP", "1234"}));
    e.Numero = "10";
    e.Email = "a@b.com";
    EXPECT_EQ(LinhasEmpresa(e)[1], "Rua A; 10");
    EXPECT_EQ(LinhasEmpresa(e)[4], "1234 / a@b.com");
}

TEST_F(RelatorioBase, ImprimeCabecalhoDoEscritorioEONumeroDePaginas)
{
    PreviewEmPdf preview;
    TrptClientesTeste f;
    f.BtnPrintClick();
    ASSERT_EQ(preview.vezes, 1);
    const int n = PaginasPdf(preview.pdf);
    // With several pages, the per-page counts below can tell a header printed on every page from
    // one printed once.
    ASSERT_GE(n, 3);
    const QString t = TextoPdf(preview.pdf);
    // One match per page: for n = 3 the name has to occur three times, and so does "de 3" further
    // down.
    EXPECT_EQ(t.count("Contábil D'Ávila Ltda"), n);
    EXPECT_TRUE(t.contains("Rua das Flores\n")) << "no separator without a number";
    EXPECT_TRUE(t.contains("(19) 3333-0000\n")) << "no separator without an e-mail";
    EXPECT_TRUE(t.contains("Campinas - SP"));
    EXPECT_EQ(t.count(QStringLiteral("de %1").arg(n)), n);
    EXPECT_TRUE(t.contains(QStringLiteral("Página %1").arg(n)));
    EXPECT_TRUE(t.contains("Clientes por cidade"));
    EXPECT_TRUE(t.contains("Cliente 070"));
    EXPECT_TRUE(f.BtnPrint->isEnabled() && f.BtnCancel->isEnabled());

    // the filter narrows the next print, which starts again from the design SQL
    f.edtCidade->setText("Limeira");
    // The same form prints again and overwrites the same PDF, so the text read next belongs to the
    // filtered print.
    f.BtnPrintClick();
    const QString limeira = TextoPdf(preview.pdf);
    EXPECT_FALSE(limeira.contains("Cliente 040"));
    EXPECT_TRUE(limeira.contains("Cliente 041"));
    EXPECT_TRUE(limeira.contains("Cidade: Limeira"));
}

TEST_F(RelatorioBase, FiltroSemResultadoSoAvisa)
{
    PreviewEmPdf preview;
    TrptClientesTeste f;
    f.edtCidade->setText("Nenhuma");
    testsupport::ScriptedPrompts p;
    // Queued before the click, since the box is answered while the click is still being handled.
    p.ExpectMessage("Não existe dados para exibir.");
    QTest::mouseClick(f.BtnPrint, Qt::LeftButton);
    EXPECT_EQ(p.Shown().value(0).Caption.startsWith("Relatório de Clientes"), true);
    // An empty result stops before the viewer is called.
    EXPECT_EQ(preview.vezes, 0);
    EXPECT_TRUE(f.BtnPrint->isEnabled() && f.BtnCancel->isEnabled());
}

TEST_F(RelatorioBase, ErroAoImprimirEncadeiaAMensagem)
{
    PreviewEmPdf preview;
    TrptClientesTeste f;
    // The broken statement goes into SQLBase because BtnPrintClick reloads the query from it; text
    // set on zqMestre itself would be overwritten.
    f.SQLBase = "SELECT * FROM tabela_que_nao_existe";
    try {
        f.BtnPrintClick();
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // The word appears twice because the fixed text is followed by the window title, which
        // itself begins with "Relatório". The carriage return separates this heading from the
        // database's own message.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Erro ao Imprimir Relatório Relatório de Clientes.\r"));
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("tabela_que_nao_existe"));
    }
    EXPECT_TRUE(f.BtnPrint->isEnabled() && f.BtnCancel->isEnabled());
    // from the button it reaches the operator as an error box
    testsupport::ScriptedPrompts p;
    p.ExpectMessage("Erro ao Imprimir Relatório");
    QTest::mouseClick(f.BtnPrint, Qt::LeftButton);
    EXPECT_EQ(p.Shown().value(0).Flags, ui::MbIconError);
}

TEST_F(RelatorioBase, SemDatasetNoQuickRepImprimeOSegundoRelatorio)
{
    PreviewEmPdf preview;
    Empresa.Numero = "123";
    TrptClientesTeste f;
    // With no dataset on QuickRep the print takes the other layout, whose header and page numbers
    // are checked here.
    f.QuickRep.SetDataSet(nullptr);
    f.BtnPrintClick();
    const int n = PaginasPdf(preview.pdf);
    const QString t = TextoPdf(preview.pdf);
    EXPECT_TRUE(t.contains("Contábil D'Ávila Ltda")) << "the apostrophe arrives as typed";
    EXPECT_TRUE(t.contains("Rua das Flores; 123")) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de %1").arg(n)));
    EXPECT_TRUE(t.contains("Cliente 001"));
}

TEST_F(RelatorioBase, DialogoFixoComTeclas)
{
    TrptClientesTeste f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_TRUE(f.lcRelatorio->isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(RelatorioBase, RelatorioSimples)
{
    PreviewEmPdf preview;
    TrptSimples f;
    f.setWindowTitle("Situação");
    f.zqMestre->SetSQLText("SELECT nome FROM clientes_rpt WHERE id <= 3");
    f.DetailBand1->AddField(0, 0, 80, 6, f.zqMestre, "nome");
    f.QRLTitulo->Caption = "Situação dos impostos";
    f.BtnPrintClick();
    const QString t = TextoPdf(preview.pdf);
    EXPECT_TRUE(t.contains("Situação dos impostos"));
    // Three rows fit on one page, so the page total is 1.
    EXPECT_TRUE(t.contains("de 1"));
    EXPECT_TRUE(t.contains("Cliente 003"));
    EXPECT_EQ(f.QRLTitulo->Name, "QRLabel2");
}

} // namespace
