// The printed delivery receipts: the year's table, the regime notices, two
// copies with bar codes that decode to the protocol; and the road of one
// request, from the generated taxes to the archive, through the program's
// own forms and the printed bar code.
#include "UTextosRecibo.h"
#include "UfrmArquivaImpostos.h"
#include "UfrmBaixaImpostos.h"
#include "UfrmGeracaoImposto.h"
#include "UfrmProtocolo.h"
#include "UrptProtocolo.h"
#include "ufrmSituacaoImpostos.h"

#include "DatasetModel.h"
#include "DateEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UDatasImpostos.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QDateEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Builds the table from twelve monthly entries and checks single lines of the result, so a change
// in column width, in the order of the lines or in the closing verdict shows up here.
TEST(TextosRecibo, TabelaDoAno)
{
    // Value-initialised, so the ten months not filled below hold zeros. The index is the month
    // less one: entry 1 is February.
    TFaturamentoAno ano{};
    // After the flag come purchases, sales, services, the Sefaz figure and the accounting figure.
    // February has sales without purchases, which would divide by zero in the profit formula, and
    // 1000 against 900 in the last two, which must end the row with VERIFICAR.
    ano[1] = {true,
              Currency(),
              Currency::FromString("1000"),
              Currency(),
              Currency::FromString("1000"),
              Currency::FromString("900")};
    // March has purchases, sales and services, so its profit can be computed. Its last two
    // figures, 10 and 20, disagree as well, and they carry into the total.
    ano[2] = {true,
              Currency::FromString("100"),
              Currency::FromString("150"),
              Currency::FromString("50"),
              Currency::FromString("10"),
              Currency::FromString("20")};
    const QStringList t = TabelaFaturamento(ano, 2026);
    ASSERT_EQ(t.size(), 17);
    for (const QString &l : t.mid(0, 3) + t.mid(15, 1))
        EXPECT_EQ(l.size(), 102) << l.toStdString();
    // A month without figures is still printed, with zeros in all its amounts. Zero against zero
    // agrees, hence OK.
    EXPECT_EQ(t[3], QStringLiteral("JAN/26           0,00          0,00          0,00          0,00          0,00"
                                   "          0,00         OK"));
    EXPECT_TRUE(t[4].startsWith(QStringLiteral("FEV/26           0,00       1000,00          0,00          0,00")))
        << "no purchases: profit 0";
    EXPECT_TRUE(t[4].endsWith(QStringLiteral("VERIFICAR")));
    EXPECT_TRUE(t[5].contains(QStringLiteral("100,00"))) << "(150 + 50) / 100 - 1 = 100 %";
    // The total adds the months: purchases 0 + 100 = 100 and sales 1000 + 150 = 1150.
    EXPECT_TRUE(t[16].startsWith(QStringLiteral("TOTAL          100,00       1150,00")));
    EXPECT_TRUE(t[16].endsWith(QStringLiteral("VERIFICAR"))) << "920 of accounting against 1010 at the Sefaz";
    // The expected date is one month before 10 January 2027, so the step back must also cross into
    // the previous year.
    EXPECT_EQ(DataReferencia({QDate(2027, 1, 10), QDate(2027, 1, 20)}, QDate(2027, 1, 2)), QDate(2026, 12, 10));
}

// Two years of figures, an empty one and one with sales, lead to different sets of notices from
// the same function. The state and the current date are passed in as arguments, so the result
// doesn't depend on the day the test runs.
TEST(TextosRecibo, Avisos)
{
    // With no figures at all, March counts as a month without sales, which leads to the
    // declaration checked below.
    TFaturamentoAno vazio{};
    const TRegimeRecibo simples{QStringLiteral("SIMPLES"), Currency::FromString("100000"), Currency::FromString("20"),
                                Currency::FromString("50000")};
    const QDate ref(2026, 3, 10), venc(2026, 4, 10);
    // The current date given is 1 April, before the due date of 10 April, so no notice about
    // interest is added and the declaration stands alone.
    QStringList a = AvisosFiscais(vazio, ref, simples, QStringLiteral("CONTABIL SOL"), QStringLiteral("PADARIA"),
                                  QStringLiteral("PERNAMBUCO"), venc, QDate(2026, 4, 1));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], QStringLiteral("DECLARO PARA FAZER JUNTO PROVA AO ESCRITÓRIO CONTABIL SOL, QUE A EMPRESA PADARIA "
                                   "NÃO REALIZOU OPERAÇÕES DE VENDAS E SERVIÇOS NO MÊS DE MARÇO."));
    TFaturamentoAno ano{};
    // January and March together hold 2000 of purchases and 2100 of sales. The limit and the
    // profit below are worked out from these sums, not from March alone.
    ano[0] = {true, Currency::FromString("1000"), Currency::FromString("1100"), Currency(), Currency(), Currency()};
    ano[2] = {true, Currency::FromString("1000"), Currency::FromString("1000"), Currency(), Currency(), Currency()};
    a = AvisosFiscais(ano, ref, simples, {}, {}, QStringLiteral("PERNAMBUCO"), venc, QDate(2026, 4, 20));
    // Entries 0 and 2 and the last one are read below, so a shorter list must stop the test here.
    ASSERT_GE(a.size(), 4);
    EXPECT_TRUE(a[0].startsWith(QStringLiteral("O LIMITE DO SIMPLES NO ESTADO DO PERNAMBUCO É DE R$")));
    // The amount left of the limit: 100000 - (1100 + 1000) = 97900.
    EXPECT_TRUE(a[0].endsWith(QStringLiteral("97.900,00.")));
    // The profit over the accumulated figures is 2100 / 2000 - 1 = 5 %.
    EXPECT_TRUE(a[2].startsWith(QStringLiteral("COMO SUA EMPRESA SE ENQUANDRA NO REGIME SIMPLES"))) << "5 % of profit";
    // The same due date of 10 April, now seen from 20 April, adds the late payment notice at the
    // end of the list.
    EXPECT_TRUE(a.last().contains(QStringLiteral("ACRÉSCIMO DE JUROS E MULTAS"))) << "due before today";
    // No state recorded for the office: the limit is given without one.
    a = AvisosFiscais(ano, ref, simples, {}, {}, NomeDoEstado(QString()), venc, QDate(2026, 4, 20));
    EXPECT_TRUE(a[0].startsWith(QStringLiteral("O LIMITE DO SIMPLES É DE R$"))) << a[0].toStdString();
}

// The bar code of one half of the first page (A4 at 150 dpi), decoded.
QString Barras(const QString &pdf, int metade)
{
    // Holds the rendered picture and is removed with it on return, so the two calls for one page
    // can't read each other's image.
    QTemporaryDir dir;
    // The name has no suffix: with -singlefile, pdftoppm adds ".png" and no page number, which is
    // the name zbarimg is given below.
    const QString png = dir.filePath(QStringLiteral("m"));
    // At 150 dpi an A4 page is about 1240 by 1754 pixels, so a half is 877 high. Half 0 starts at
    // y = 0 and half 1 at y = 877. Cutting the page is what lets the code of each copy be read by
    // itself.
    rpttest::Rodar(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"),
                    QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"), QStringLiteral("0"),
                    QStringLiteral("-y"), QString::number(877 * metade), QStringLiteral("-W"), QStringLiteral("1240"),
                    QStringLiteral("-H"), QStringLiteral("877"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                    pdf, png});
    QProcess z;
    // With --raw the output is the decoded text without the name of the bar code type before it,
    // so it can be compared and typed as it stands.
    z.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png + QStringLiteral(".png")});
    z.waitForFinished(60000);
    // Trimming removes the line break zbarimg writes after a symbol. If nothing could be decoded
    // the result is empty, and the comparison in the caller fails.
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

// The situation the status grid shows for the client's tax of that month.
TSituacao NaGrade(int Cliente, const QString &Imposto, const QDate &Competencia)
{
    // The situation is read through the form the operator uses, not from the tables, so the form's
    // own query and decoding are exercised each time.
    auto *s = dynamic_cast<TfrmSituacaoImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmSituacaoImpostos>(QStringLiteral("TfrmSituacaoImpostos"))));
    formteste::Processar();
    // The month has to be set before Filtrar fills the grid for it.
    s->dtpCompetencia->setDate(Competencia);
    s->Filtrar();
    TImposto i;
    // A value outside the real situations. It is returned when the client isn't listed, so a
    // missing row can't be mistaken for a situation that was expected.
    i.Situacao = TSituacao(-1);
    // The field is named SITUACAO followed by the tax, here SITUACAODAS, and holds the undecoded
    // cell. GetSituacao turns it into a situation for the month asked for.
    if (s->cdsSituacao->Locate(QStringLiteral("ID"), Cliente))
        GetSituacao(s->cdsSituacao->FieldByName(QStringLiteral("SITUACAO") + Imposto)->AsString(), i, Competencia);
    // The result is already in a local variable, so the form can be closed before returning.
    s->close();
    formteste::Processar();
    return i.Situacao;
}

// Seeds one client with one monthly tax, DAS, handled by operator 9501 in sector 95. Each test
// adds its own protocol, either straight in the tables or, in the long test, through the forms.
struct Recibo : ::testing::Test {
    static constexpr int Cliente = 85000;
    void SetUp() override
    {
        // Checked before the database is touched. The fatal failure makes a machine without the
        // decoder report an error, where a skip could pass unnoticed, and the test body doesn't
        // run.
        if (!rpttest::Existe(QStringLiteral("zbarimg")))
            GTEST_FAIL() << "zbarimg is missing";
        formteste::Preparar();
        // Runs before each test of the fixture, so the rows use INSERT IGNORE and may already be
        // there. Parents come first: the sector, operators, regime and client precede the rows
        // that link them.
        Rodar({QStringLiteral("UPDATE empresa SET uf = 'PE'"),
               QStringLiteral("INSERT IGNORE INTO setores (idSetor, nome) VALUES (95, 'FISCAL NORTE')"),
               QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) "
                              "VALUES (9501, 'LIA', 'Lia', 'U', 0), (9502, 'RUI', 'Rui', 'U', 0)"),
               QStringLiteral("INSERT IGNORE INTO setores_por_operador (idOperador, idSetor) VALUES (9501, 95)"),
               QStringLiteral("INSERT IGNORE INTO regimes_fiscais (idRegimeFiscal, nome, tipo, limite) VALUES (951, "
                              "'SIMPLES', 'F', 100000)"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade, "
                              "idRegimeFiscalFederal, tpCliente, contratoData) VALUES (%1, 'LOJA DO RIO', 'J', 'A', "
                              "'2611606', 951, 'S', '2020-01-01')")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO setores_por_pessoa (idPessoa, idFuncionario, idSetor) VALUES (%1, "
                              "9501, 95)")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia, tipoCompetencia, "
                              "diaBase, idSetor) VALUES (851, 'DAS', 1, 1, 20, 95)"),
               QStringLiteral("INSERT IGNORE INTO impostos_por_pessoa (idImposto, idPessoa) VALUES (851, %1)")
                   .arg(Cliente),
               QStringLiteral("INSERT IGNORE INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('B-07', "
                              "'ESTANTE 7', 'S', 'A')")});
        // The session's operator and sector are globals read by the program. 9501 is the operator
        // expected later in the protocol's history, and 95 is the sector that owns the tax.
        IdOperadorLogado = QStringLiteral("9501");
        IdSetorLogado = QStringLiteral("95");
        TipoSetorLogado = 1;
    }
    // googletest builds a new fixture for each test, so each one gets an empty folder of its own,
    // deleted at its end.
    QTemporaryDir pasta;
};

// The personnel receipt: the client's copy with its dispatch box, then below
// the cut the office's copy with the documents again and the receipt box.
TEST_F(Recibo, PessoalComAViaDoEscritorio)
{
    // A client of its own: the road of one request below reads all of its client's taxes.
    constexpr int Outro = 85009;
    // The ids are fixed and inserted without IGNORE, so the protocol and the tax left by an
    // earlier run are deleted first. The link between them goes last, since it refers to both.
    Rodar({QStringLiteral("DELETE FROM protocolos WHERE idProtocolo = 850901"),
           QStringLiteral("DELETE FROM impostos_gerados WHERE idImpostoGerado = 850901"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade) VALUES (%1, "
                          "'BAZAR DO PORTO', 'J', 'A', '2611606')")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia) VALUES "
                          "(850901, %1, 9501, 'P', '2026-05-01')")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(850901, 9501, 1, NOW())"),
           QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                          "competenciaFim, dtGeracao, dtVencimento, valor) VALUES (850901, %1, 851, '2026-05-01', "
                          "'2026-05-31', '2026-06-01', '2026-06-07', 321.09)")
               .arg(Outro),
           QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES (850901, "
                          "850901)")});
    auto conexao = formteste::Conectar();
    // The second argument selects the receipt: true here for a protocol of type 'P', false in the
    // tests that seed type 'F'.
    TRecibosProtocolo recibo(*conexao, true);
    // The report can be exported only after it has been built from the protocol, so a failure here
    // ends the test.
    ASSERT_TRUE(recibo.Montar({850901}, false));
    const QString pdf = pasta.filePath(QStringLiteral("pessoal.pdf"));
    rpt::Exportar(recibo.Relatorio(), rpt::Formato::Pdf, pdf);
    const QString texto = rpttest::TextoPdf(pdf);
    // The list of documents, the amount and the dispatch box belong to both copies, hence two of
    // each.
    EXPECT_EQ(texto.count(QStringLiteral("DOCUMENTOS")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("321,09")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("SAÍDA:")), 2);
    // These belong to the receipt box, which on this receipt is found on the office's copy alone.
    // Two of them would mean it was printed on the client's copy too.
    for (const char *t : {"RECEBIDO:", "EMPRESA:___________________________________________"})
        EXPECT_EQ(texto.count(QString::fromUtf8(t)), 1) << t;
    EXPECT_EQ(texto.count(QStringLiteral("RESPONSÁVEL:")), 2) << "the heading and the receipt box";
    // Compares positions in the extracted text: the first list of documents has to come before the
    // receipt box.
    EXPECT_LT(texto.indexOf(QStringLiteral("PRO-LABORE")), texto.indexOf(QStringLiteral("RECEBIDO:")));
    // The whole list is compared, so a further code with other contents would fail as well as a
    // missing one.
    EXPECT_EQ(rpttest::BarrasPdf(pdf), QStringList{CodigoBarras(codigo::Protocolo, 850901)});
}

// A client with no federal regime and no billing figures: the fiscal
// receipt prints its taxes with the regime's amounts empty.
TEST_F(Recibo, FiscalDeClienteSemRegimeFederal)
{
    constexpr int Outro = 85008;
    // Unlike the fixture's client, this one is inserted without idRegimeFiscalFederal, so the
    // receipt finds no regime to join. The tax and the protocol are complete, which leaves the
    // missing regime as the one difference under test.
    Rodar({QStringLiteral("DELETE FROM protocolos WHERE idProtocolo = 850801"),
           QStringLiteral("DELETE FROM impostos_gerados WHERE idImpostoGerado = 850801"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade) VALUES (%1, "
                          "'FEIRA DO CAIS', 'J', 'A', '2611606')")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia) VALUES "
                          "(850801, %1, 9501, 'F', '2026-05-01')")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(850801, 9501, 1, NOW())"),
           QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                          "competenciaFim, dtGeracao, dtVencimento, valor) VALUES (850801, %1, 851, '2026-05-01', "
                          "'2026-05-31', '2026-06-01', '2026-06-07', 654.32)")
               .arg(Outro),
           QStringLiteral("INSERT INTO impostosgerados_por_protocolo (idProtocolo, idImpostoGerado) VALUES (850801, "
                          "850801)")});
    auto conexao = formteste::Conectar();
    TRecibosProtocolo recibo(*conexao, false);
    // This is the step a missing regime could break, for instance if the client were dropped from
    // the receipt's query, so it is asserted before anything is exported.
    ASSERT_TRUE(recibo.Montar({850801}, false));
    const QString pdf = pasta.filePath(QStringLiteral("fiscal.pdf"));
    rpt::Exportar(recibo.Relatorio(), rpt::Formato::Pdf, pdf);
    const QString texto = rpttest::TextoPdf(pdf);
    // The name and the amount show that the client and the tax reached the page in spite of the
    // missing regime.
    EXPECT_TRUE(texto.contains(QStringLiteral("FEIRA DO CAIS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("654,32")));
    EXPECT_EQ(rpttest::BarrasPdf(pdf), QStringList{CodigoBarras(codigo::Protocolo, 850801)});
}

// Every label of the printed receipt stands apart from its value, as laid out
// and with every text in a wider, heavier font than the one it was laid out for.
TEST_F(Recibo, RotulosSeparadosDosValores)
{
    constexpr int Outro = 85007;
    // No tax is linked to this protocol, because the labels are what matters. The imported
    // purchases of 1234.5 give a label with a wide value, printed as 1.234,50.
    Rodar({QStringLiteral("DELETE FROM protocolos WHERE idProtocolo = 850701"),
           QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status, codCidade) VALUES (%1, "
                          "'ARMAZEM DA PRAIA', 'J', 'A', '2611606')")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia, "
                          "comprasImportadas) VALUES (850701, %1, 9501, 'F', '2026-05-01', 1234.5)")
               .arg(Outro),
           QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, tipo, dtHrRegistro) VALUES "
                          "(850701, 9501, 1, NOW())")});
    // A null family leaves the fonts as they are. The second case sets another family, bold type
    // and 1.4 times the size, so a 10 point text becomes 14 points.
    const struct {
        const char *caso;
        const char *familia;
        double escala;
    } fontes[] = {{"as laid out", nullptr, 1}, {"wider", "DejaVu Sans", 1.4}};
    // The receipt is built anew for each case, because the second one changes the fonts in the
    // report itself.
    for (const auto &f : fontes) {
        SCOPED_TRACE(f.caso);
        auto conexao = formteste::Conectar();
        TRecibosProtocolo recibo(*conexao, false);
        ASSERT_TRUE(recibo.Montar({850701}, false));
        // The change is made after Montar and before the export, so the text is already in place
        // and only its width grows.
        if (f.familia)
            for (rpt::Band *b : recibo.Relatorio().AllBands())
                for (const auto &e : b->Elements()) {
                    e->Font.setFamily(QString::fromLatin1(f.familia));
                    // Scaling each element's own size keeps the proportions between headings and
                    // small print, which one fixed size would lose.
                    e->Font.setPointSizeF(e->Font.pointSizeF() * f.escala);
                    e->Font.setBold(true);
                }
        const QString pdf = pasta.filePath(QStringLiteral("rotulos.pdf"));
        rpt::Exportar(recibo.Relatorio(), rpt::Formato::Pdf, pdf);
        // The words found run together are named in the failure message, which points to the label
        // that needs room.
        const QStringList juntas = rpttest::PalavrasJuntas(pdf);
        EXPECT_TRUE(juntas.isEmpty()) << juntas.join(QStringLiteral(", ")).toStdString();
        // An empty list of joined words would also come from a page that lost its text, so the
        // labels and values themselves are looked for too.
        const QStringList palavras = rpttest::PalavrasPdf(pdf);
        for (const char *p : {"EMPRESA:", "RESPONSÁVEL:", "LIA", "IMP.", "IMPORTADAS:", "R$", "1.234,50"})
            EXPECT_TRUE(palavras.contains(QString::fromUtf8(p))) << p;
        const QString texto = rpttest::TextoPdf(pdf);
        // Whole phrases, to show that each value still follows its own label in reading order. The
        // sales were not seeded, and print as 0,00.
        for (const char *t : {"EMPRESA: ARMAZEM DA PRAIA", "RESPONSÁVEL: LIA", "COMPRAS IMP. R$ 1.234,50",
                              "COMPRAS IMPORTADAS: R$ 1.234,50 VENDAS IMPORTADAS: R$ 0,00"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
}

// One client is taken through four stages, and each stage uses what the one before produced: the
// generated tax and protocol, the text decoded from the printed page, the delivered state, the
// written-off tax. The stages can't be reordered, and a failure early on tends to cause others
// further down.
TEST_F(Recibo, CaminhoDeUmPedido)
{
    // The tail of most queries below. It names no tax and no order, so it needs the client to have
    // a single generated tax, which the count near the end confirms.
    const QString doCliente = QStringLiteral(" FROM impostos_gerados WHERE idPessoa = %1").arg(Cliente);
    // 1. The client's taxes of the month, generated with their protocol.
    data::Query *p = DM1->zqPessoas;
    // The query is shared by the whole program and may have been opened before SetUp added the
    // client.
    if (!p->Active())
        p->Open();
    // An open query keeps the rows it read earlier. Without the refresh, the Locate below could
    // miss the new client.
    p->Refresh();
    // The client has to be the current record before the generation form is opened, or the form
    // could start from another one.
    ASSERT_TRUE(p->Locate(QStringLiteral("idPessoa"), Cliente, data::CaseInsensitive));
    auto *g = dynamic_cast<TfrmGeracaoImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmGeracaoImpostos>(QStringLiteral("TfrmGeracaoImpostos"))));
    formteste::Processar();
    // The operator corrects the proposal in the grid: value, due date and period.
    const QDate hoje = QDate::currentDate(), digitado = hoje.addMonths(-2), vencimento = hoje.addDays(5);
    // Types into the first row and finds the column by its field name, so a change in the order of
    // the grid's columns doesn't send the text to the wrong cell.
    const auto celula = [g](const char *campo, const QString &texto) {
        return formteste::DigitarNaCelula(g->DBGridEx1, 0,
                                          g->DBGridEx1->DatasetModel()->ColumnOfField(QLatin1String(campo)), texto);
    };
    EXPECT_EQ(celula("valor", QStringLiteral("1.234,56")), nullptr);
    EXPECT_EQ(celula("Vencimento", vencimento.toString(QStringLiteral("dd/MM/yyyy"))), nullptr);
    // Day 12 is typed for both the start and the end on purpose. The program has to widen them to
    // the whole month: 12/05/2026 twice would be stored as 2026-05-01 and 2026-05-31.
    EXPECT_EQ(celula("CompetenciaInicio", QDate(digitado.year(), digitado.month(), 12).toString("dd/MM/yyyy")),
              nullptr);
    EXPECT_EQ(celula("CompetenciaFim", QDate(digitado.year(), digitado.month(), 12).toString("dd/MM/yyyy")), nullptr);
    // Alternar works on the current row, so the cursor goes back to the row just edited.
    g->cdsImpostos->First();
    g->Alternar(QStringLiteral("Gerar"));
    {
        // The answers must be in place before the click, because the prompts come up while
        // BtnOkClick is running. They are listed in the order in which the form asks.
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Deseja gerar os impostos marcados?"), ui::IdYes);
        // The month given for the protocol is separate from the tax's own period, which must keep
        // what was typed in the grid.
        prompts.ExpectInput(QStringLiteral("Informe o mês/ano de competência."), QStringLiteral("06/2026"));
        prompts.ExpectMessage(QStringLiteral("1 impostos protocolados."));
        g->BtnOkClick();
    }
    g->close();
    formteste::Processar();
    // A missing row converts to 0, and so does a missing protocol in the next query.
    const qint64 imposto = Valor(QStringLiteral("SELECT idImpostoGerado") + doCliente).toLongLong();
    const qint64 protocolo =
        Valor(QStringLiteral("SELECT idProtocolo FROM protocolos WHERE idPessoa = %1").arg(Cliente)).toLongLong();
    // Everything below hangs on this id, so a 0, meaning that no protocol was created, ends the
    // test.
    ASSERT_GT(protocolo, 0);
    // The last day of the tax's month, used whenever the status grid is asked about it.
    const QDate mes = Valor(QStringLiteral("SELECT competenciaFim") + doCliente).toDate();
    // Joined into one string so that a single comparison covers the period, the due date and the
    // value, and a failure shows all four.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT_WS('|', competenciaInicio, competenciaFim, dtVencimento, valor)") +
                    doCliente)
                  .toString(),
              QStringList({InicioDoMes(digitado).toString(Qt::ISODate), FimDoMes(digitado).toString(Qt::ISODate),
                           vencimento.toString(Qt::ISODate), QStringLiteral("1234.56")})
                  .join('|'));
    // Read back from the table, so that the expected situation follows what was stored: 1234.56
    // gives siGerado, and 0 would give siPendente.
    const bool semValor = Valor(QStringLiteral("SELECT valor") + doCliente).toDouble() == 0;
    const TSituacao aberto = semValor ? siPendente : siGerado;
    EXPECT_EQ(NaGrade(Cliente, QStringLiteral("DAS"), mes), aberto);
    // Gives the protocol's steps in the order they were written, as "type:operator" pairs. It is
    // run again after each stage, so an extra, missing or misplaced step shows up as a different
    // string.
    const QString historico = QStringLiteral("SELECT GROUP_CONCAT(CONCAT(tipo, ':', idOperador) ORDER BY "
                                             "idProtocolosHistorico) FROM protocolos_historico WHERE idProtocolo = %1")
                                  .arg(protocolo);
    EXPECT_EQ(Valor(historico).toString(), QStringLiteral("1:9501"));

    // 2. The receipt printed to a PDF: its bar codes decode to the protocol.
    const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
    // Takes the place of the preview window and writes the report to a file. It holds a reference
    // to the local path, so it must be removed before this test returns.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    {
        // The block ends the dialog before the page is examined.
        TrptProtocolo rpt;
        rpt.Ids = QString::number(protocolo);
        rpt.btnImprimirClick();
        EXPECT_EQ(rpt.result(), QDialog::Accepted) << "closed once printed";
    }
    // Takes the exporter out again, so that a later print can't reach the path of a test that has
    // finished.
    rpt::SetVisualizador({});
    // Printing must also leave its mark on the protocol, not just produce a page.
    EXPECT_EQ(Valor(QStringLiteral("SELECT impresso FROM protocolos WHERE idProtocolo = %1").arg(protocolo)).toString(),
              QStringLiteral("S"));
    const QString texto = rpttest::TextoPdf(pdf);
    EXPECT_EQ(texto.count(QStringLiteral("COMPRAS X VENDAS ACUMULADO DOS ÚLTIMOS 12 MESES")), 2) << "two copies";
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA DO RIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DAS")));
    // No billing figures were seeded for this client, so its receipt carries the declaration of a
    // month without sales.
    EXPECT_TRUE(texto.contains(QStringLiteral("DECLARO PARA FAZER JUNTO PROVA")));
    // What was typed in the grid, on both copies.
    const QString periodo = digitado.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" à ") +
                            digitado.toString(QStringLiteral("MM/yyyy"));
    // Exactly two of each, one per copy. The period shows the same month on both sides of "à",
    // because the start and the end were typed in one month.
    for (const QString &t : {QStringLiteral("1.234,56"), vencimento.toString(QStringLiteral("dd/MM/yyyy")), periodo})
        EXPECT_EQ(texto.count(t), 2) << t.toStdString() << texto.toStdString();
    // The office's copy ends with the receipt box the client signs.
    for (const char *t : {"RECEBIDO:", "COMPRAS IMPORTADAS:", "VENDAS IMPORTADAS:",
                          "EMPRESA:___________________________________________"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(texto.count(QStringLiteral("SAÍDA:")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("DESPACHANTE:____")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("RESPONSÁVEL:")), 2) << "the heading and the receipt box";
    // The first heading found belongs to the upper copy, and the last "RECEBIDO:" to the lower
    // one.
    EXPECT_LT(texto.indexOf(QStringLiteral("COMPRAS IMP.")), texto.lastIndexOf(QStringLiteral("RECEBIDO:")))
        << "the client's copy first, the office's below it";
    // One bar code on each copy (zbarimg reports equal symbols of one picture once).
    const QStringList barras = {Barras(pdf, 0), Barras(pdf, 1)};
    // The third stage types this text, not one computed from the id, so the stations depend on
    // what could really be read from the paper.
    const QString lido = barras[0];
    // Both halves have to give the expected code. An unreadable one would appear as an empty
    // string.
    EXPECT_EQ(barras, QStringList(2, CodigoBarras(codigo::Protocolo, protocolo)));

    // 3. The decoded text scanned through every station.
    auto *e =
        dynamic_cast<TfrmProtocolo *>(MDI->CriaForm(TFormClass::Of<TfrmProtocolo>(QStringLiteral("TfrmProtocolo"))));
    // The three callbacks answer with fixed values in place of dialogs, so no station waits for a
    // person.
    e->Confirmar = [] { return std::optional<QString>(QString()); };
    // The one who takes the papers out is operator 9502, not the one logged in. That is why the
    // fifth step in the history carries another id.
    e->Despachar = [](const QString &) {
        return std::optional<TDespacho>(TDespacho{9502, QStringLiteral("0049502"), QStringLiteral("Rui"), {}});
    };
    // The return is answered as delivered, which becomes the sixth step and lets the grid show
    // siEntregue afterwards.
    e->Retornar = [] {
        return std::optional<TResultadoRetorno>(TResultadoRetorno{rtEntregue, QStringLiteral("recebido")});
    };
    // The stations in the order the paper visits them, each with the full history expected after
    // it. From one line to the next a single entry is added and the earlier ones stay as they
    // were.
    const std::tuple<TTipo, QString, TSituacao> passos[] = {
        {Conferencia1, QStringLiteral("1:9501,2:9501"), aberto},
        {Conferencia2, QStringLiteral("1:9501,2:9501,3:9501"), aberto},
        {NaCentral, QStringLiteral("1:9501,2:9501,3:9501,4:9501"), siAEntregar},
        {SaiuParaEntrega, QStringLiteral("1:9501,2:9501,3:9501,4:9501,5:9502"), siAEntregar},
        {Retorno, QStringLiteral("1:9501,2:9501,3:9501,4:9501,5:9502,6:9501"), siEntregue}};
    for (const auto &[modo, esperado, naGrade] : passos) {
        SCOPED_TRACE(int(modo));
        // The mode is chosen before Execute, since the same form serves all five stations.
        e->SetTipo(modo);
        e->Execute();
        // The text arrives as key strokes ended by Return, the way a keyboard-type scanner sends
        // it, so the field's own key handling is part of the test.
        QTest::keyClicks(e->edtProtocolo, lido);
        QTest::keyClick(e->edtProtocolo, Qt::Key_Return);
        // The scanned protocol is registered by the OK button, so the history is read after it.
        e->Clicar(e->BtnOk);
        EXPECT_EQ(Valor(historico).toString(), esperado);
        // CONCAT_WS leaves out NULLs, so the empty string shows that payment, shelf and write-off
        // are all unset. With CONCAT a single NULL would blank the whole result and hide a column
        // that had been filled.
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT CONCAT_WS('/', dtPagamento, codAcervo, dtBaixa)") + doCliente).toString(),
            QString())
            << "the stations touch nothing else";
    }
    e->close();

    // 4. Written off and archived by the tax's own code.
    auto *b = dynamic_cast<TfrmBaixaImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"))));
    // A different kind of code from the one on the receipt: it carries the id of the generated
    // tax, not that of the protocol.
    QTest::keyClicks(b->edtImpostos, CodigoBarras(codigo::ImpostoGerado, imposto));
    QTest::keyClick(b->edtImpostos, Qt::Key_Return);
    b->edtDtPagamento->SetDate(QDate(2026, 7, 15));
    // 10,00 is less than the tax's 1234.56, so the payment will count as on time.
    b->edtPago->setText(QStringLiteral("10,00"));
    const double valor = Valor(QStringLiteral("SELECT valor") + doCliente).toDouble();
    // A tax without a value is written off with the paid amount left blank.
    if (valor == 0)
        b->edtPago->clear();
    b->Clicar(b->BtnOk);
    b->close();
    // CONCAT gives NULL if any part is NULL, so a write-off that left out the date or the operator
    // can't match. The last part turns the write-off time, which can't be foreseen, into 1.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT CONCAT(dtPagamento, '/', idOperadorBaixa, '/', dtBaixa IS NOT NULL)") + doCliente)
            .toString(),
        QStringLiteral("2026-07-15/9501/1"));
    // A blank amount is read as 0, which is then treated as unpaid below.
    const double pago = Valor(QStringLiteral("SELECT IFNULL(vPago, 0)") + doCliente).toDouble();
    // The grid compares amounts, not dates. 10 is not above 1234.56, so siPagoPraso is expected.
    // An amount of 0 would leave the tax as delivered, and one above the value would make it late.
    EXPECT_EQ(NaGrade(Cliente, QStringLiteral("DAS"), mes), pago == 0      ? siEntregue
                                                            : pago > valor ? siPagoAtrasado
                                                                           : siPagoPraso);
    auto *a = dynamic_cast<TfrmArquivaImpostos *>(
        MDI->CriaForm(TFormClass::Of<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos"))));
    // Answers the shelf list with the row seeded in SetUp. The key is the column title under which
    // the form looks for the code.
    a->ListaAuxiliar = [](const QString &, const QStringList &) {
        return std::optional<QVariantMap>(QVariantMap{{QStringLiteral("Cod. Acervo"), QStringLiteral("B-07")}});
    };
    QTest::keyClicks(a->edtImpostos, CodigoBarras(codigo::ImpostoGerado, imposto));
    QTest::keyClick(a->edtImpostos, Qt::Key_Return);
    // The shelf has to be picked before OK, which stores it on the scanned tax.
    a->Clicar(a->btnAcervo);
    a->Clicar(a->BtnOk);
    a->close();
    formteste::Processar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT codAcervo") + doCliente).toString(), QStringLiteral("B-07"));
    // Writing off and archiving work on the tax and add no step to the protocol.
    EXPECT_EQ(Valor(historico).toString(), QStringLiteral("1:9501,2:9501,3:9501,4:9501,5:9502,6:9501"));
    // One row in all, so no stage duplicated the tax and the queries above did read the same one.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*)") + doCliente).toInt(), 1);
    // The shelf counts as archived only for a paid tax. An unpaid one goes back to the situation
    // its value gives.
    EXPECT_EQ(NaGrade(Cliente, QStringLiteral("DAS"), mes), pago > 0 ? siArquivado : aberto);
}

} // namespace
