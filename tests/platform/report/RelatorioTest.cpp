#include "Exportar.h"
#include "Ferramentas.h"
#include "Fontes.h"
#include "MemTable.h"
#include "Query.h"
#include "Report.h"
#include "SuiteDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rpt;
using namespace rpttest;

namespace
{

// Clients per city with their taxes as sub-detail, on one database for the suite.
struct RelatorioBanco : testsupport::SuiteDatabase<RelatorioBanco> {
    static constexpr const char *Prefix = "rpt";
    static void CreateTables(data::Connection &conn)
    {
        conn.Exec("CREATE TABLE clientes (id INT PRIMARY KEY, nome VARCHAR(60), cidade VARCHAR(40), "
                  "honorario DECIMAL(12,2))");
        conn.Exec("CREATE TABLE impostos (id INT PRIMARY KEY, idCliente INT, nome VARCHAR(30), valor DECIMAL(12,2))");
        QStringList clientes, impostos;
        const char *cidades[] = {"Campinas", "Limeira", "Piracicaba"};
        int idImposto = 0;
        for (int i = 1; i <= 90; ++i) {
            clientes << QStringLiteral("(%1, 'Cliente %2', '%3', %4.50)")
                            .arg(i)
                            .arg(i, 3, 10, QLatin1Char('0'))
                            .arg(QString::fromLatin1(cidades[(i - 1) / 30]))
                            .arg(1000 + i);
            if (i % 3 != 0) { // every third client has no taxes
                impostos << QStringLiteral("(%1, %2, 'ISS-%2', 10.25)").arg(idImposto + 1).arg(i);
                impostos << QStringLiteral("(%1, %2, 'PIS-%2', 5.00)").arg(idImposto + 2).arg(i);
                idImposto += 2;
            }
        }
        conn.Exec("INSERT INTO clientes VALUES " + clientes.join(','));
        conn.Exec("INSERT INTO impostos VALUES " + impostos.join(','));
    }

    QTemporaryDir dir;
    QString Arquivo(const QString &nome) const { return dir.filePath(nome); }
};

TEST_F(RelatorioBanco, GruposSubDetalheETotaisChegamAoPdf)
{
    data::Query clientes;
    clientes.SetConnection(conn.get());
    clientes.SetSQLText("SELECT * FROM clientes ORDER BY cidade, id");
    data::Query impostos;
    impostos.SetConnection(conn.get());
    impostos.SetSQLText("SELECT * FROM impostos ORDER BY idCliente, id");

    Report r;
    r.SetDataSet(&clientes);
    Band *cab = r.AddBand(BandType::PageHeader, 10);
    cab->AddLabel(0, 0, 120, 6, "Honorários por cidade");
    cab->Add<SystemData>(130, 0, 30, 6)->Data = SystemData::PageNumber;
    static_cast<SystemData *>(cab->Elements().back().get())->Prefix = "Página ";
    auto *de = cab->Add<SystemData>(160, 0, 30, 6);
    de->Data = SystemData::PageCount;
    de->Prefix = "de ";

    Band *grupo = r.AddGroup("cidade", 8, 8);
    grupo->AddField(0, 0, 100, 6, &clientes, "cidade")->Font.setBold(true);
    grupo->Footer->AddLabel(0, 0, 60, 6, "Total da cidade");
    auto *totalCidade = grupo->Footer->Add<Total>(100, 0, 50, 6);
    totalCidade->DataSet = &clientes;
    totalCidade->FieldName = "honorario";
    totalCidade->Mask = "R$ #,##0.00";

    Band *det = r.AddBand(BandType::Detail, 6);
    det->AddField(0, 0, 90, 6, &clientes, "nome");
    det->AddField(100, 0, 50, 6, &clientes, "honorario", "#,##0.00");
    // the callback hides one client and marks another
    det->BeforePrint = [&](Band &b, bool &imprimir) {
        imprimir = clientes.FieldByName("id")->AsInteger() != 7;
        b.Elements()[0]->Color = clientes.FieldByName("id")->AsInteger() == 8 ? Qt::red : Qt::black;
    };

    Band *sub = r.AddSubDetail(&impostos, 5);
    sub->MasterLink = {{"id", "idCliente"}};
    sub->AddField(10, 0, 60, 5, &impostos, "nome");
    r.AddSubDetailHeader(sub, 5)->AddLabel(10, 0, 60, 5, "Impostos:");

    Band *resumo = r.AddBand(BandType::Summary, 8);
    resumo->AddLabel(0, 0, 60, 6, "Total geral");
    auto *geral = resumo->Add<Total>(100, 0, 50, 6);
    geral->DataSet = &clientes;
    geral->FieldName = "honorario";
    geral->Mask = "R$ #,##0.00";
    auto *contagem = resumo->Add<Total>(150, 0, 30, 6);
    contagem->DataSet = &impostos;
    contagem->FieldName = "id";
    contagem->Function = Total::Count;

    const QString pdf = Arquivo("grupos.pdf");
    Exportar(r, Formato::Pdf, pdf);
    const int paginas = PaginasPdf(pdf);
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(r.PageCount(), paginas);
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains("Honorários por cidade"));
    EXPECT_EQ(texto.count(QStringLiteral("de %1").arg(paginas)), paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1").arg(paginas)));

    // groups in order, each followed by its own total (sum of 1000+i+0.50 over the city's 30 clients)
    const qsizetype campinas = texto.indexOf("Campinas"), limeira = texto.indexOf("Limeira");
    ASSERT_GE(campinas, 0);
    ASSERT_GT(limeira, campinas);
    EXPECT_GT(texto.indexOf("Cliente 030"), campinas);
    EXPECT_LT(texto.indexOf("Cliente 030"), limeira);
    EXPECT_TRUE(texto.contains("R$ 30.480,00")); // Campinas: 30*1000 + 465 + 15
    EXPECT_TRUE(texto.contains("R$ 31.380,00")); // Limeira
    EXPECT_TRUE(texto.contains("R$ 32.280,00")); // Piracicaba
    EXPECT_EQ(texto.count("Total da cidade"), 3);
    EXPECT_TRUE(texto.contains("Total geral"));
    // the hidden client still counts in the totals, which sum the records
    EXPECT_TRUE(texto.contains("R$ 94.140,00"));
    EXPECT_FALSE(texto.contains("Cliente 007"));
    EXPECT_TRUE(texto.contains("1.001,50"));
    // sub-detail rows under their client; a client without taxes prints no header
    EXPECT_TRUE(texto.contains("ISS-1\n") || texto.contains("ISS-1 "));
    EXPECT_EQ(texto.count("Impostos:"), 60);
    EXPECT_TRUE(texto.contains("\n120\n") || texto.contains(" 120")) << "count of the sub-detail rows";
}

TEST_F(RelatorioBanco, RelatorioVazioNaoTemRegistros)
{
    data::Query q;
    q.SetConnection(conn.get());
    q.SetSQLText("SELECT * FROM clientes WHERE id < 0");
    Report r;
    r.SetDataSet(&q);
    r.AddBand(BandType::Detail, 5)->AddField(0, 0, 50, 5, &q, "nome");
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.Prepare(), 1);
}

// A memo far taller than a page: every line printed once, in order, none past the foot.
TEST(Relatorio, MemoQueEsticaContinuaNasPaginasSeguintes)
{
    Report r;
    Band *rodape = r.AddBand(BandType::PageFooter, 10);
    rodape->AddLabel(0, 2, 100, 6, "RODAPE [Page#]");
    Band *titulo = r.AddBand(BandType::Title, 10);
    titulo->AddLabel(0, 0, 100, 6, "Carta longa");
    auto *memo = titulo->AddChild(20)->Add<Memo>(0, 5, 150, 10);
    memo->Stretch = true;
    for (int i = 1; i <= 250; ++i)
        memo->Lines << QStringLiteral("linha %1 do texto").arg(i, 3, 10, QLatin1Char('0'));
    r.AddBand(BandType::Summary, 8)->AddLabel(0, 0, 100, 6, "FIM DA CARTA");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("memo.pdf");
    Exportar(r, Formato::Pdf, pdf);
    ASSERT_GE(PaginasPdf(pdf), 3);
    const QStringList paginas = TextoPdf(pdf).split(u'\f', Qt::SkipEmptyParts);
    int proxima = 1;
    for (const QString &p : paginas) {
        for (const auto &m : QRegularExpression("linha (\\d{3}) do texto").globalMatch(p))
            EXPECT_EQ(m.captured(1).toInt(), proxima++);
        // the foot comes after the page's last line
        if (p.contains("linha")) {
            EXPECT_GT(p.indexOf("RODAPE"), p.lastIndexOf("linha"));
        }
    }
    EXPECT_EQ(proxima, 251);
    EXPECT_TRUE(paginas.last().contains("FIM DA CARTA"));
}

TEST(Relatorio, CodigoDeBarrasEmDuasViasComLinhaDeCorte)
{
    Report r;
    r.Page.TwoCopies = true;
    Band *t = r.AddBand(BandType::Title, 40);
    t->AddLabel(0, 0, 100, 6, "Protocolo 123");
    auto *bc = t->Add<BarCode>(10, 10, 80, 15);
    bc->Data = "0030000123";
    QTemporaryDir dir;
    const QString pdf = dir.filePath("barras.pdf");
    Exportar(r, Formato::Pdf, pdf);
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_EQ(TextoPdf(pdf).count("Protocolo 123"), 2);
    // zbarimg names a symbol once however often the page shows it
    EXPECT_EQ(BarrasPdf(pdf), QStringList({"0030000123"}));
}

TEST(Relatorio, CodigoDeBarrasInvalidoEhErro)
{
    Report r;
    auto *bc = r.AddBand(BandType::Title, 40)->Add<BarCode>(10, 10, 80, 15);
    bc->Symbology = 13; // EAN: digits only
    bc->Data = "ABC";
    QTemporaryDir dir;
    EXPECT_THROW(Exportar(r, Formato::Pdf, dir.filePath("x.pdf")), std::runtime_error);
}

// The same small report in every format, read back by the tools that read each.
TEST(Relatorio, ExportaEmCadaFormato)
{
    data::MemTable t;
    t.AddField(data::FieldDef("nome", data::FieldType::String, 40));
    t.AddField(data::FieldDef("valor", data::FieldType::Currency));
    t.CreateDataSet();
    const std::pair<const char *, qint64> linhas[] = {{"Açúcar, \"mascavo\"", 12345000}, {"Café", 5000}};
    for (const auto &[nome, raw] : linhas) {
        t.Append();
        t.FieldByName("nome")->SetAsString(QString::fromUtf8(nome));
        t.FieldByName("valor")->SetAsCurrency(Currency::FromRaw(raw));
        t.Post();
    }
    // no value: an empty cell in its column, in every format
    t.Append();
    t.FieldByName("nome")->SetAsString("Sal");
    t.Post();
    Report r;
    r.Title = "Produtos";
    r.SetDataSet(&t);
    r.AddBand(BandType::Title, 8)->AddLabel(0, 0, 100, 6, "Lista de produtos");
    Band *d = r.AddBand(BandType::Detail, 6);
    d->AddField(0, 0, 80, 6, &t, "nome");
    d->AddField(100, 0, 40, 6, &t, "valor", "#,##0.00");

    QTemporaryDir dir;
    auto exporta = [&](Formato f, const QString &nome) {
        const QString arq = dir.filePath(nome);
        Exportar(r, f, arq);
        return arq;
    };
    const QString pdf = TextoPdf(exporta(Formato::Pdf, "p.pdf"));
    EXPECT_TRUE(pdf.contains("Açúcar, \"mascavo\"") && pdf.contains("1.234,50"));

    const QString xlsx = exporta(Formato::Xlsx, "p.xlsx");
    EXPECT_TRUE(DoZip(xlsx, "xl/sharedStrings.xml").contains("Café"));
    const QString folha = DoZip(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(folha.contains("<v>1234.5</v>")) << folha.toStdString(); // a number stays a number
    EXPECT_TRUE(folha.contains("<c r=\"A4\"") && !folha.contains("<c r=\"B4\"")) << folha.toStdString();

    QFile csv(exporta(Formato::Csv, "p.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvTexto = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(csvTexto.contains("\"Açúcar, \"\"mascavo\"\"\",\"1.234,50\"\r\n"));
    EXPECT_TRUE(csvTexto.contains("Café,\"0,50\"\r\nSal,\r\n")) << csvTexto.toStdString();

    QFile html(exporta(Formato::Html, "p.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString htmlTexto = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(htmlTexto.contains("<td>Açúcar, &quot;mascavo&quot;</td><td>1.234,50</td>"));
    EXPECT_TRUE(htmlTexto.contains("<tr><td>Sal</td><td></td></tr>"));

    QFile txt(exporta(Formato::Texto, "p.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(QRegularExpression("Café\\s+0,50\n")));

    const QString odt = exporta(Formato::Odt, "p.odt");
    EXPECT_TRUE(DoZip(odt, "content.xml").contains("Açúcar"));
    EXPECT_TRUE(DoZip(odt, "mimetype").startsWith("application/vnd.oasis.opendocument.text"));
    if (Existe("libreoffice")) {
        Rodar("libreoffice", {"--headless", "--convert-to", "txt", "--outdir", dir.path(), odt});
        QFile convertido(dir.filePath("p.txt"));
        ASSERT_TRUE(convertido.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(convertido.readAll()).contains("Café"));
    }

    EXPECT_THROW(Exportar(r, Formato::Csv, dir.filePath("nao/existe/p.csv")), std::runtime_error);
}

// A text with a bare carriage return stays one CSV record; a text longer than
// a spreadsheet cell holds is cut with a mark, and the export says so.
TEST(Relatorio, ExportacaoGuardaCadaTextoInteiroOuDizQueCortou)
{
    data::MemTable t;
    t.AddField(data::FieldDef("texto", data::FieldType::Memo));
    t.CreateDataSet();
    const QString longo = QString(40000, u'x') + QStringLiteral("FIM");
    for (const QString &texto : {QStringLiteral("antes\rdepois"), QStringLiteral("a\r\nb"), longo}) {
        t.Append();
        t.FieldByName("texto")->SetAsString(texto);
        t.Post();
    }
    Report r;
    r.SetDataSet(&t);
    r.AddBand(BandType::Detail, 6)->AddField(0, 0, 80, 6, &t, "texto");
    QTemporaryDir dir;

    EXPECT_EQ(Exportar(r, Formato::Csv, dir.filePath("t.csv")), QString());
    QFile csv(dir.filePath("t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(linhas.contains("\"antes\rdepois\"\r\n\"a\r\nb\"\r\n")) << linhas.left(80).toStdString();
    EXPECT_TRUE(linhas.contains(longo));

    const QString aviso = Exportar(r, Formato::Xlsx, dir.filePath("t.xlsx"));
    EXPECT_TRUE(aviso.contains("linha 3, coluna 1") && aviso.contains("32.767") && aviso.contains("cortado"))
        << aviso.toStdString();
    const QString textos = DoZip(dir.filePath("t.xlsx"), "xl/sharedStrings.xml");
    EXPECT_TRUE(textos.contains(QString(32764, u'x') + QStringLiteral("[…]")));
    EXPECT_FALSE(textos.contains("FIM"));
}

} // namespace

// The PDF shows each text where the layout put it and at the size of its font
// (read back by pdftotext in points): the engine lays out in its own units and
// draws at the device's resolution.
TEST(Relatorio, TextoNoLugarENoTamanhoDoLayout)
{
    Report r;
    Band *t = r.AddBand(BandType::Title, 40);
    Label *dez = t->AddLabel(20, 5, 80, 8, "Dezpontos");
    dez->Font = QFont("Arial", 10);
    Label *vinte = t->AddLabel(20, 20, 120, 15, "Vintepontos");
    vinte->Font = QFont("Arial", 20);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lugar.pdf");
    Exportar(r, Formato::Pdf, pdf);

    const QString caixas = Rodar("pdftotext", {"-bbox", pdf, "-"});
    const auto caixa = [&](const QString &palavra) {
        const auto m = QRegularExpression(
                           R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re" + palavra)
                           .match(caixas);
        EXPECT_TRUE(m.hasMatch()) << palavra.toStdString() << "\n" << caixas.toStdString();
        return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    };
    const double pt = 72 / 25.4; // points in a millimetre
    const QRectF a = caixa("Dezpontos"), b = caixa("Vintepontos");
    EXPECT_NEAR(a.left(), (r.Page.LeftMargin + 20) * pt, 1.5);
    EXPECT_NEAR(b.left(), (r.Page.LeftMargin + 20) * pt, 1.5);
    // the band starts at the top margin; each text is centred in its own height
    EXPECT_NEAR(a.center().y(), (r.Page.TopMargin + 5 + 4) * pt, 2.5);
    EXPECT_NEAR(b.center().y(), (r.Page.TopMargin + 20 + 7.5) * pt, 3.5);
    // a font's box is about its size, and twice the points twice as tall and wide
    EXPECT_GT(a.height(), 8);
    EXPECT_LT(a.height(), 14);
    EXPECT_NEAR(b.height() / a.height(), 2.0, 0.15);
    EXPECT_NEAR((b.width() / 11) / (a.width() / 9), 2.0, 0.3);
}

// A text wider than its box, whatever makes it so, is drawn smaller to keep
// apart from the value in the next box, and past half its size cut with "…";
// the exports keep it whole. Elements take the report's font of the time.
TEST(Relatorio, TextoQueNaoCabeFicaLongeDoVizinho)
{
    const QString longo = QStringLiteral("OBSERVAÇÃO MUITO LONGA DO CLIENTE PARA UMA CAIXA TÃO ESTREITA:");
    const struct {
        QString rotulo;
        int pontos;
        const char *palavra; // a word of the label read whole in the PDF
    } casos[] = {{QStringLiteral("EMPRESA:"), 7, "EMPRESA:"},
                 {QStringLiteral("COMPRAS IMPORTADAS:"), 10, "IMPORTADAS:"},
                 {longo, 10, "OBSERVAÇÃO"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rotulo.toStdString());
        Report r;
        r.Font = QFont("Arial", c.pontos);
        Band *t = r.AddBand(BandType::Title, 10);
        Label *rotulo = t->AddLabel(0, 0, 30, 5, c.rotulo);
        EXPECT_EQ(rotulo->Font.pointSize(), c.pontos);
        t->AddLabel(30, 0, 40, 5, "R$ 1.234,50");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("vizinho.pdf");
        Exportar(r, Formato::Pdf, pdf);
        const QStringList juntas = PalavrasJuntas(pdf);
        EXPECT_TRUE(juntas.isEmpty()) << juntas.join(", ").toStdString();
        const QStringList palavras = PalavrasPdf(pdf);
        EXPECT_TRUE(palavras.contains(QString::fromUtf8(c.palavra)));
        EXPECT_TRUE(palavras.contains("1.234,50"));
        EXPECT_EQ(palavras.join(' ').contains(u'…'), c.rotulo == longo);
        Exportar(r, Formato::Csv, dir.filePath("vizinho.csv"));
        QFile csv(dir.filePath("vizinho.csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(c.rotulo + ",\"R$ 1.234,50\"\r\n"));
    }
}

// The families the reports name are drawn with the installed fonts of the same
// widths, whatever else fontconfig could substitute: the PDF embeds those.
TEST(Relatorio, FamiliasNomeadasUsamFontesInstaladasDeMesmaLargura)
{
    const struct {
        const char *familia, *embutida;
    } casos[] = {{"Arial", "LiberationSans"},
                 {"Courier New", "LiberationMono"},
                 {"Times New Roman", "LiberationSerif"},
                 {"Tahoma", "DejaVuSans"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.familia);
        Report r;
        Band *t = r.AddBand(BandType::Title, 30);
        Label *l = t->AddLabel(20, 5, 120, 8, "QUANTIDADE: 0001");
        l->Font = QFont(QString::fromLatin1(c.familia), 10);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("fontes.pdf");
        Exportar(r, Formato::Pdf, pdf);
        const QStringList linhas = Rodar("pdffonts", {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_EQ(linhas.size(), 1) << Rodar("pdffonts", {pdf}).toStdString();
        // "[ABCDEF+]LiberationSans[-Bold]": a subset's prefix, the font, its style.
        const QString nome = linhas[0].section(u' ', 0, 0);
        EXPECT_EQ(nome.mid(nome.indexOf(u'+') + 1).section(u'-', 0, 0), QLatin1String(c.embutida))
            << nome.toStdString();
    }
    EXPECT_TRUE(ui::FamiliasSemCorrespondencia().isEmpty());
}
