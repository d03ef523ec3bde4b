// The PAF-ECF listing printed to PDF from a few seeded clients: the average
// billing of the year against the threshold, the ECF and sector filters, the
// devices and reports under each client, the remembered threshold, and
// typed year and threshold reaching the statement only as numbers.
#include "UrptListagemPafEcf.h"

#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Prints through the real window into a PDF and reads its text back. The same file is overwritten
// by each print, so after a refused one it still holds the previous listing; vezes tells the two
// apart.
struct PafEcf : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // Each client stands for a rule. ALFA has one ECF in use and one retired; BETA's single
        // ECF is retired; CAPA has no figures in 2025; DELTA is inactive; EPSILON has no ECF and
        // two persons responsible in one sector. For 2025, BETA averages 500 and EPSILON 1200.
        Rodar({
            QStringLiteral("INSERT INTO cidades (codCidade, uf, cidade) VALUES ('9900001', 'CE', 'ARACATI PAF'), "
                           "('9900002', 'CE', 'BATURITE PAF')"),
            QStringLiteral("INSERT INTO cnaes (idCnae, descricao) VALUES (9901001, 'COMERCIO PAF'), (9901002, "
                           "'SERVICO PAF')"),
            QStringLiteral("INSERT INTO setores (idSetor, nome) VALUES (99, 'FISCAL PAF'), (991, 'PESSOAL PAF')"),
            QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                           "(9911, 'EMA', 'Ema Paf', 'U', 0), (9912, 'FABIO', 'Fabio Paf', 'U', 0)"),
            QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, nomeFantasia, cpfCnpj, tipo, status, "
                           "tpCliente, codCidade) VALUES "
                           "(99001, 'ALFA PAF', 'ALFA LOJA', '11.222.333/0001-81', 'J', 'A', 'S', '9900001'), "
                           "(99002, 'BETA PAF', NULL, NULL, 'J', 'A', 'S', '9900002'), "
                           "(99003, 'CAPA PAF', NULL, NULL, 'J', 'A', 'S', '9900001'), "
                           "(99004, 'DELTA PAF', NULL, NULL, 'J', 'I', 'S', '9900001'), "
                           "(99005, 'EPSILON PAF', NULL, NULL, 'J', 'A', 'S', '9900001')"),
            QStringLiteral("INSERT INTO cnaes_por_pessoa (idCnae, idPessoa, tipo, dtRemocao) VALUES "
                           "(9901001, 99001, 'S', NULL), (9901002, 99001, 'S', '2024-01-01'), "
                           "(9901002, 99002, 'S', NULL)"),
            // ALFA averages 2000 in 2025 (two months); CAPA has figures only in 2024.
            QStringLiteral("INSERT INTO faturamento_mensal (idEmpresa, mesCompetencia, vVendas, vServicos) VALUES "
                           "(99001, '2025-01-01', 800, 200), (99001, '2025-02-01', 2500, 500), "
                           "(99002, '2025-03-01', 500, 0), (99003, '2024-03-01', 9000, 0), "
                           "(99004, '2025-03-01', 5000, 0), (99005, '2025-05-01', 1200, 0)"),
            QStringLiteral("INSERT INTO ecfs (idPessoa, codCaixa, numSerie, marca, modelo, dtLacracao, dtBaixa) VALUES "
                           "(99001, 1, 'SERIE-A1', 'BEMATECH', 'MP-4000', '2024-05-02', NULL), "
                           "(99001, 12, 'SERIE-A12', 'EPSON', 'TM-T81', '2023-01-01', '2024-01-01'), "
                           "(99002, 3, 'SERIE-B3', 'DARUMA', 'FS-700', '2022-01-01', '2023-06-30')"),
            QStringLiteral("INSERT INTO laudo_paf_ecfs (idPessoa, numLaudo, desenvolvedora, dtValidade) VALUES "
                           "(99001, 'LAUDO-777', 'SOFTHOUSE PAF', '2026-08-31')"),
            QStringLiteral("INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES "
                           "(99001, 99, 9911), (99005, 99, 9911), (99005, 99, 9912), (99002, 991, 9912)"),
        });
    }
    void SetUp() override
    {
        // Replaces the preview for as long as the test runs. It uses this fixture, so TearDown has
        // to remove it before the fixture goes.
        rpt::SetVisualizador([this](rpt::Report &r) {
            ++vezes;
            rpt::Exportar(r, rpt::Formato::Pdf, pdf);
        });
        f = dynamic_cast<TrptListagemPafEcf *>(
            MDI->CriaForm(TFormClass::Of<TrptListagemPafEcf>(QStringLiteral("TrptListagemPafEcf"))));
        ASSERT_NE(f, nullptr);
        // The window proposes the current year, but the seeded figures belong to 2025.
        f->edtAno->setText(QStringLiteral("2025"));
        // The threshold is remembered between windows, so it is set back to zero here, or one
        // test's value would filter the next one's listing.
        f->edtFaturamento->setText(QStringLiteral("0,00"));
    }
    void TearDown() override
    {
        rpt::SetVisualizador({});
        // Null when the window could not be created, in which case SetUp has already stopped the
        // test.
        if (f)
            f->close();
        formteste::Processar();
    }
    // The clients of this suite the last listing shows, each as often as listed.
    QStringList Listados()
    {
        const QString t = rpttest::TextoPdf(pdf);
        QStringList r;
        // Goes by the fixed list of names, not by their place on the page, so the result tells who
        // is listed and how often but not the order of the listing. A client printed twice gives
        // its first word twice.
        for (const char *nome : {"ALFA PAF", "BETA PAF", "CAPA PAF", "DELTA PAF", "EPSILON PAF"})
            for (qsizetype n = t.count(QString::fromLatin1(nome)); n > 0; --n)
                r << QString::fromLatin1(nome).section(QLatin1Char(' '), 0, 0);
        return r;
    }

    // Declared before pdf, whose initial value needs the folder: members are initialised in the
    // order they are declared.
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("paf.pdf"));
    int vezes = 0;
    TrptListagemPafEcf *f = nullptr;
};

TEST_F(PafEcf, ListagemComEcfsELaudos)
{
    // The window opens on active clients, which is why DELTA does not appear although it has
    // figures for the year.
    EXPECT_EQ(f->cbStatus->currentText(), QStringLiteral("[A] Ativo"));
    EXPECT_EQ(f->edtCidade->text(), QStringLiteral("TODOS"));
    f->BtnPrintClick();
    ASSERT_EQ(vezes, 1);
    EXPECT_EQ(Listados(), (QStringList{"ALFA", "BETA", "EPSILON"}))
        << "no figure in the year: never listed; inactive: filtered out";
    const QString t = rpttest::TextoPdf(pdf);
    // ALFA's months of 1000 and 3000 give the average 2.000,00. Register numbers are printed with
    // three digits, 1 as 001 and 12 as 012. Both ECFs are listed, the retired one with its date.
    for (const char *texto : {"99001 - ALFA PAF", "ALFA LOJA", "11.222.333/0001-81", "ARACATI PAF",
                              "9901001 - COMERCIO PAF", "2.000,00", "Ativo", "ECF's", "001", "SERIE-A1", "02/05/2024",
                              "012", "01/01/2024", "Laudos", "LAUDO-777", "SOFTHOUSE PAF", "31/08/2026"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_FALSE(t.contains(QStringLiteral("SERVICO PAF - "))) << "a removed activity is not the primary one";

    // "Sim": with an ECF in use; "Não": the others. The threshold keeps its filter.
    const std::tuple<int, const char *, QStringList> casos[] = {{1, "0,00", {"ALFA"}},
                                                                {2, "0,00", {"BETA", "EPSILON"}},
                                                                {0, "1.000,00", {"ALFA", "EPSILON"}},
                                                                {2, "1000", {"EPSILON"}}};
    // ALFA counts as having an ECF through the one still in use, while BETA's retired one puts it
    // among the others. With a limit of 1000, BETA's 500 falls out and EPSILON's 1200 stays,
    // whether the limit is typed with separators or plain.
    for (const auto &[ecf, limite, esperados] : casos) {
        SCOPED_TRACE(limite);
        f->cbECF->setCurrentIndex(ecf);
        f->edtFaturamento->setText(QString::fromLatin1(limite));
        f->BtnPrintClick();
        EXPECT_EQ(Listados(), esperados);
    }
}

TEST_F(PafEcf, SetorEResponsavel)
{
    // The responsible list follows the sector chosen.
    f->cbSetor->setCurrentIndex(f->cbSetor->findText(QStringLiteral("[99] "), Qt::MatchStartsWith));
    // Called as the window would on a change of sector: it fills the list of persons responsible
    // with those of sector 99.
    f->cbSetorChange();
    QStringList itens;
    for (int i = 0; i < f->cbResponsavel->count(); ++i)
        itens << f->cbResponsavel->itemText(i);
    EXPECT_EQ(itens, (QStringList{"- Todos", "[9911]  Ema Paf", "[9912]  Fabio Paf"}));
    f->BtnPrintClick();
    // One line for each person responsible, so EPSILON, which has both in this sector, comes out
    // twice.
    EXPECT_EQ(Listados(), (QStringList{"ALFA", "EPSILON", "EPSILON"})) << "two responsibles in the sector";
    // Item 2 is Fabio, who answers for EPSILON alone in this sector.
    f->cbResponsavel->setCurrentIndex(2);
    f->BtnPrintClick();
    EXPECT_EQ(Listados(), (QStringList{"EPSILON"}));
    f->cbSetor->setCurrentIndex(0);
    // Without a sector there is nobody to choose, and the list shrinks to a single item.
    f->cbSetorChange();
    EXPECT_EQ(f->cbResponsavel->count(), 1);
    EXPECT_EQ(f->cbResponsavel->currentText(), QStringLiteral("Todos"));

    // City and activity through their look-ups; a code goes in as a value.
    f->ListaAuxiliar = [](const QString &legenda, const QStringList &) -> std::optional<QVariantMap> {
        // The caption tells which look-up is asking: the city gets its own answer, and any other
        // request gets the activity.
        if (legenda == QStringLiteral("Lista auxiliar de Cidades"))
            return QVariantMap{{"UF", "CE"}, {"Cidade", "BATURITE PAF"}, {"Cod. Cidade", "9900002"}};
        return QVariantMap{{QStringLiteral("Cód. Cnae"), 9901002}, {QStringLiteral("Descrição"), "SERVICO PAF"}};
    };
    // The handler takes the UF, the name and the code from the answer. BETA is the one seeded
    // client of that city.
    f->BitBtn2Click();
    EXPECT_EQ(f->edtUF->text(), QStringLiteral("CE"));
    f->BtnPrintClick();
    EXPECT_EQ(Listados(), (QStringList{"BETA"}));
    f->BitBtn5Click();
    // The quotes must stay part of the value: no city has this code, so nothing is listed. Read as
    // SQL, the OR would be true for any row.
    f->sCodCidade = QStringLiteral("9900001' OR '1'='1");
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
    f->BtnPrintClick();
}

TEST_F(PafEcf, AnoELimiteSoComoNumerosELimiteLembrado)
{
    ScriptedPrompts p;
    // Prints counted so far; the three refusals below must not add to it.
    const int antes = vezes;
    // Set directly, so the year reaches the print button with a letter in it.
    f->edtAno->setText(QStringLiteral("20a5"));
    p.ExpectMessage(QStringLiteral("Informe o ano com quatro dígitos."));
    f->BtnPrintClick();
    // A point typed stays in the year and is refused, never read as 2025.
    f->edtAno->selectAll();
    // Typed key by key, unlike the text set above, so the field's own limit applies: it stops at
    // four characters and the final 5 is lost. selectAll makes the first key replace the old text.
    QTest::keyClicks(f->edtAno, QStringLiteral("20.25"));
    EXPECT_EQ(f->edtAno->text(), QStringLiteral("20.2"));
    p.ExpectMessage(QStringLiteral("Informe o ano com quatro dígitos."));
    f->BtnPrintClick();
    f->edtAno->setText(QStringLiteral("2025"));
    // The year is valid again, so the refusal that follows is the threshold's.
    f->edtFaturamento->setText(QStringLiteral("0 OR 1=1"));
    p.ExpectMessage(QStringLiteral("Informe o faturamento como um valor"));
    f->BtnPrintClick();
    EXPECT_EQ(vezes, antes) << "refused before any statement";
    // Looks at the stored setting itself: the threshold may be saved just after it has been read
    // as a number.
    EXPECT_NE(Valor(QStringLiteral("SELECT valor FROM configuracoes WHERE grupo = 'LRVT' AND chave = "
                                   "'RPTPAFECF_FATURAMENTO'"))
                  .toString(),
              QStringLiteral("0 OR 1=1"))
        << "an unreadable threshold is not stored";

    // Stored even when nothing reaches it, and proposed next time.
    f->edtFaturamento->setText(QStringLiteral("999.999,00"));
    // No seeded average comes near this value, so the listing is empty, yet the threshold has been
    // accepted and must be kept.
    p.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
    f->BtnPrintClick();
    f->close();
    // Lets the closing finish before the same kind of window is created again. f then points to
    // the new one, which TearDown closes.
    formteste::Processar();
    f = dynamic_cast<TrptListagemPafEcf *>(
        MDI->CriaForm(TFormClass::Of<TrptListagemPafEcf>(QStringLiteral("TrptListagemPafEcf"))));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtFaturamento->text(), QStringLiteral("999.999,00"));
    // Unlike the threshold, the year is not remembered: 2025 was typed before, and the current
    // year is proposed.
    EXPECT_EQ(f->edtAno->text(), QDate::currentDate().toString(QStringLiteral("yyyy")));
}

// The statement's lines for the filters: values only, sector joins only with a sector.
TEST(ListagemPafEcf, Declaracao)
{
    formteste::Preparar();
    // Owns the connection that c refers to, so it must live as long as the statements are built.
    const auto conexao = formteste::Conectar();
    data::Connection &c = *conexao;
    TFiltroPafEcf f;
    f.Ano = 2025;
    // Read in the Brazilian notation, with a point for thousands and a comma for decimals, and
    // written into the statement as 1500.5.
    f.Faturamento = Currency::FromString(QStringLiteral("1.500,5"));
    QString s = SQLListagemPafEcf(f, c).join('\n');
    EXPECT_TRUE(s.contains("YEAR(fat.mesCompetencia) = 2025) AS Faturamento"));
    // The limit applies to the computed average, known by its alias, so it belongs in HAVING and
    // not in WHERE.
    EXPECT_TRUE(s.contains("HAVING Faturamento >= 1500.5\nORDER BY razaoSocial"));
    EXPECT_FALSE(s.contains("setores_por_pessoa"));
    // The same filter again, now with the optional parts filled in, so each must add its own
    // condition.
    f.Setor = 99;
    f.Responsavel = 9912;
    // A quote inside the code has to come out escaped, as 99\'00, so that it does not end the SQL
    // text early.
    f.CodCidade = QStringLiteral("99'00");
    f.Status = QStringLiteral("A");
    // 2 stands for clients without an ECF in use, as the second choice does in the window, and
    // ends up as the comparison with 'N'.
    f.Ecf = 2;
    s = SQLListagemPafEcf(f, c).join('\n');
    for (const char *linha : {"AND `set`.idSetor = 99", "AND spp.idFuncionario = 9912", "AND pes.codCidade = '99\\'00'",
                              " AND pes.`status` = 'A'", "\"S\", \"N\") = 'N')"})
        EXPECT_TRUE(s.contains(QString::fromLatin1(linha))) << linha;
}

} // namespace
