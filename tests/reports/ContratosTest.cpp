// Contract price bands: the recalculation of the contracts from the minimum
// wage as one committed statement, the band record's checks, and the
// contracts report printed to PDF.
#include "UfchFaixaPreco.h"
#include "UfrmRecaulcarContratos.h"
#include "UlstFaixaPreco.h"
#include "UrptRelacaoContratos.h"

#include "CheckListBoxEx.h"
#include "Currency.h"
#include "DBEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "GeradorEscritorio.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"
#include "UDM1.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Types as the operator does: the edits write their field only then.
void Digitar(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, texto);
}

// Bands of 50 % and 25 %; four people: two clients in bands, one client
// without band, one supplier in a band that is no client.
struct Contratos : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        Rodar({QStringLiteral("INSERT INTO faixa_preco (idFaixaPreco, descricao, percentual) VALUES "
                              "(9801, 'METADE', 50), (9802, 'UM QUARTO', 25)")});
    }
    void SetUp() override
    {
        Rodar({QStringLiteral("DELETE FROM pessoas WHERE idPessoa BETWEEN 98001 AND 98009"),
               QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, idFaixaPreco, "
                              "contratoNumero, contratoData, contratoValor) VALUES "
                              "(98001, 'ALFA CONTRATOS', 'J', 'A', 'S', 9801, 'C-01', '2025-02-03', 100), "
                              "(98002, 'BETA CONTRATOS', 'F', 'I', 'S', 9802, 'C-02', NULL, NULL), "
                              "(98003, 'CAPA CONTRATOS', 'J', 'A', 'S', NULL, NULL, NULL, 500), "
                              "(98004, 'DELTA FORNECEDOR', 'J', 'A', 'N', 9801, NULL, NULL, 70)")});
    }
    static QString ValorContrato(int id)
    {
        return Valor(QStringLiteral("SELECT contratoValor FROM pessoas WHERE idPessoa = %1").arg(id)).toString();
    }
    static QStringList Valores()
    {
        QStringList v;
        for (int id = 98001; id <= 98004; ++id)
            v << ValorContrato(id);
        return v;
    }
};

TEST_F(Contratos, RecalculoGravaOsClientesComFaixa)
{
    const QStringList antes = Valores();
    ScriptedPrompts p;
    TfrmRecalcularContratos f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Recalcular Contratos"));
    EXPECT_EQ(f.edtSalario->text(), QStringLiteral("0.00"));
    // At once, and with a text that is no number: the wage message and nothing else.
    for (const char *texto : {"0.00", "mil", "-5"}) {
        f.edtSalario->setText(QString::fromLatin1(texto));
        p.ExpectMessage(QStringLiteral("O Salário Mínimo não pode ser igual ou menor a Zero!"));
        QTest::mouseClick(f.BtnEdit, Qt::LeftButton);
    }
    EXPECT_EQ(Valores(), antes);

    const int avisos = Valor(QStringLiteral("SELECT COUNT(*) FROM comunicados")).toInt();
    f.edtSalario->setText(QStringLiteral("1.320,00"));
    p.ExpectMessage(QStringLiteral("Contratos Gerados com Sucesso!"));
    QTest::mouseClick(f.BtnEdit, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Read on another connection: committed.
    EXPECT_EQ(Valores(), (QStringList{"660.00", "330.00", "500.00", "70.00"}))
        << "the clients in bands; not the client without band nor the supplier";
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM comunicados")).toInt(), avisos) << "no notice";
}

// An employee responsible for 1,500 clients in bands, the whole office
// recalculated at once: every contract rewritten, nobody told anything, the
// clients without band left as they were. The office is a database of its
// own, so that its people do not reach the other tests' lists.
TEST(ContratosDoEscritorio, MilEQuinhentosClientesDeUmResponsavel)
{
    formteste::Preparar();
    testsupport::TestDatabase banco(QStringLiteral("contratos"));
    // The data module back on the forms' database before this one is dropped.
    const auto deVolta = qScopeGuard([] { formteste::Preparar(); });
    auto c = std::make_unique<data::Connection>();
    banco.Configure(*c);
    fixture::CriarEsquema(*c);
    c->Connect();
    fixture::Tamanho t;
    t.Clientes = 1502;
    t.Operadores = 1;
    t.PorCentoClientes = 100;
    fixture::GeradorEscritorio g(*c, t, 51);
    g.Operadores();
    g.Clientes();
    g.ResponsavelPorTodos(0);
    g.FaixasDePreco(2);
    const QString responsavel = QString::number(g.IdsOperadores.first());
    ASSERT_EQ(c->Scalar(QStringLiteral("SELECT COUNT(*) FROM pessoas p JOIN setores_por_pessoa s ON s.idPessoa = "
                                       "p.idPessoa WHERE s.idFuncionario = %1 AND p.tpCliente = 'S' AND "
                                       "p.idFaixaPreco IS NOT NULL")
                            .arg(responsavel))
                  .toInt(),
              1500);
    const int avisos = c->Scalar(QStringLiteral("SELECT COUNT(*) FROM comunicados")).toInt();
    c->Rollback();

    DM1->FDConnection->Disconnect();
    banco.Configure(*DM1->FDConnection);
    DM1->FDConnection->Connect();
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Contratos Gerados com Sucesso!"));
    TfrmRecalcularContratos f;
    Digitar(f.edtSalario, QStringLiteral("1.412,00"));
    QTest::mouseClick(f.BtnEdit, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);

    // Read on another connection: each band's value, the two without band untouched.
    const data::Rows valores = banco.Connect()->Query(
        QStringLiteral("SELECT COALESCE(f.percentual, 'sem faixa'), p.contratoValor, COUNT(*) FROM pessoas p LEFT "
                       "JOIN faixa_preco f ON f.idFaixaPreco = p.idFaixaPreco GROUP BY 1, 2 ORDER BY 1, 2"));
    QStringList lidos;
    for (const QVariantList &l : valores.Data)
        lidos << QStringLiteral("%1: %2 x%3").arg(l[0].toString(), l[1].toString(), l[2].toString());
    EXPECT_EQ(lidos.join(QStringLiteral(" | ")).toStdString(),
              "100.0000: 1412.00 x500 | 33.3333: 470.67 x500 | 50.0000: 706.00 x500 | sem faixa: 800.00 x2");
    EXPECT_EQ(banco.Connect()->Scalar(QStringLiteral("SELECT COUNT(*) FROM comunicados")).toInt(), avisos)
        << "no notice";
}

// On the office's own account, with only the rights the start-up check asks for.
TEST_F(Contratos, RecalculoComAContaDoEscritorio)
{
    const formteste::ContaDoEscritorio conta(QStringLiteral("escritorio_ct"));
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Sucesso"));
    TfrmRecalcularContratos f;
    f.edtSalario->setText(QStringLiteral("1000"));
    f.BtnEditClick();
    EXPECT_EQ(ValorContrato(98001), QStringLiteral("500.00"));
}

TEST_F(Contratos, FalhaNoMeioNaoDeixaNada)
{
    // A value beyond the column's eight digits fails the update.
    ScriptedPrompts p;
    TfrmRecalcularContratos f;
    f.edtSalario->setText(QStringLiteral("99.999.999,00"));
    try {
        f.BtnEditClick();
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("RecalcularContratos.\r")));
    }
    EXPECT_EQ(ValorContrato(98001), QStringLiteral("100.00"));
    // The connection is usable and nothing is left pending for the next commit.
    DM1->FDConnection->Commit();
    EXPECT_EQ(ValorContrato(98001), QStringLiteral("100.00"));
}

// The session dies while the contracts are rewritten: nothing of the
// recalculation stays.
TEST_F(Contratos, SessaoPerdidaNoMeioDoRecalculo)
{
    auto c = formteste::Conectar();
    c->Exec("CREATE TRIGGER demora_contrato BEFORE UPDATE ON pessoas FOR EACH ROW "
            "IF NEW.idPessoa = 98002 THEN SET @espera = SLEEP(2); END IF");
    const auto semGatilho = qScopeGuard([&c] { c->Exec("DROP TRIGGER IF EXISTS demora_contrato"); });
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Não foi possivel conectar com o servidor"), ui::IdRetry);
    TfrmRecalcularContratos f;
    f.edtSalario->setText(QStringLiteral("1320"));
    std::thread matar = testsupport::KillSessionAfter(DM1->FDConnection->ThreadId(), 400);
    EXPECT_THROW(f.BtnEditClick(), std::exception);
    matar.join();
    EXPECT_EQ(Valores(), (QStringList{"100.00", "", "500.00", "70.00"}));
}

TEST_F(Contratos, FichaDaFaixaExigeDescricaoEPercentual)
{
    ScriptedPrompts p;
    DM1->zqFaixaPreco->Close();
    DM1->zqFaixaPreco->Open();
    DM1->zqFaixaPreco->Append();
    TfchFaixaPreco f;
    f.show();
    f.ContinuarFicha = false;
    p.ExpectMessage(QStringLiteral("Digite a Descrição da Faixa de Preço"));
    f.BtnOkClick(f.BtnOk);
    Digitar(f.DBEditEx1, QStringLiteral("dobro"));
    for (const char *percentual : {"", "0", "-3"}) {
        Digitar(f.DBEditEx2, QString::fromLatin1(percentual));
        p.ExpectMessage(QStringLiteral("Digite a Porcentagem da Faixa de Preço"));
        f.BtnOkClick(f.BtnOk);
    }
    Digitar(f.DBEditEx2, QStringLiteral("200"));
    f.BtnOkClick(f.BtnOk);
    EXPECT_EQ(Valor(QStringLiteral("SELECT percentual FROM faixa_preco WHERE descricao = 'DOBRO'")).toString(),
              QStringLiteral("200.0000"));
    Rodar({QStringLiteral("DELETE FROM faixa_preco WHERE descricao = 'DOBRO'")});
}

// The report's statement is the design text plus one line per filter.
TEST(RelacaoContratos, FiltrosViramLinhasComValores)
{
    formteste::Preparar();
    TFiltroContratos f;
    f.Tipo = QStringLiteral("J");
    f.Situacao = 2;
    f.Status = {QStringLiteral("A"), QStringLiteral("B' OR 'x'='x")};
    const QStringList s = SQLRelacaoContrato({QStringLiteral("SELECT 1")}, f, *DM1->FDConnection);
    EXPECT_EQ(s, (QStringList{"SELECT 1", "WHERE tpCliente = \"S\"", "  AND tipo = 'J'", "  AND p.idFaixaPreco IS NULL",
                              "AND `status` IN ('A', 'B\\' OR \\'x\\'=\\'x')", "ORDER BY razaoSocial"}));
}

struct PreviewPdf {
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    int vezes = 0;
    PreviewPdf()
    {
        rpt::SetVisualizador([this](rpt::Report &r) {
            ++vezes;
            rpt::Exportar(r, rpt::Formato::Pdf, pdf);
        });
    }
    ~PreviewPdf() { rpt::SetVisualizador({}); }
};

TEST_F(Contratos, RelatorioDeContratosTotalizaOsFiltrados)
{
    PreviewPdf preview;
    auto *f = dynamic_cast<TrptRelacaoContrato *>(
        MDI->CriaForm(TFormClass::Of<TrptRelacaoContrato>(QStringLiteral("TrptRelacaoContrato"))));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbTipo->currentText(), QStringLiteral(" - Todos"));
    // Only the fixture's people: a status nobody else uses here is not at hand, so narrow by kind and band.
    f->cbSituacao->setCurrentIndex(1);
    f->BtnPrintClick();
    ASSERT_EQ(preview.vezes, 1);
    QString t = rpttest::TextoPdf(preview.pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("[98001] ALFA CONTRATOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("[98002] BETA CONTRATOS")));
    EXPECT_FALSE(t.contains(QStringLiteral("CAPA CONTRATOS"))) << "no band";
    EXPECT_FALSE(t.contains(QStringLiteral("DELTA FORNECEDOR"))) << "no client";
    EXPECT_TRUE(t.contains(QStringLiteral("Status:"))) << qPrintable(t);
    EXPECT_FALSE(t.contains(QStringLiteral("Status: A"))) << "nothing ticked";
    EXPECT_TRUE(t.contains(QStringLiteral("50.0000%")));
    EXPECT_TRUE(t.contains(QStringLiteral("03/02/2025")));

    // Legal persons with a band, active or written off: one client, its total and count.
    f->cbTipo->setCurrentIndex(2);
    f->clbStatus->SetChecked(0, true);
    f->clbStatus->SetChecked(2, true);
    f->BtnPrintClick();
    t = rpttest::TextoPdf(preview.pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Status: Ativo, Baixada")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALFA CONTRATOS")));
    EXPECT_FALSE(t.contains(QStringLiteral("BETA CONTRATOS")));
    // the total and count of what the filters select, whatever else the database holds
    const data::Rows soma = formteste::Conectar()->Query(
        QStringLiteral("SELECT COUNT(*), SUM(COALESCE(contratoValor, 0)) FROM pessoas WHERE tpCliente = 'S' AND "
                       "tipo = 'J' AND idFaixaPreco IS NOT NULL AND status IN ('A', 'B')"));
    EXPECT_TRUE(t.contains(QStringLiteral("QUANTIDADE: %1").arg(soma.Data[0][0].toInt(), 4, 10, QLatin1Char('0'))))
        << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("R$") + Currency::FromString(soma.Data[0][1].toString()).ToDisplay()));

    // A filter that matches nothing only says so.
    ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
    f->cbTipo->setCurrentIndex(3);
    QTest::mouseClick(f->BtnPrint, Qt::LeftButton);
    EXPECT_EQ(preview.vezes, 2);
    f->close();
    formteste::Processar();
}

TEST_F(Contratos, ListaDeFaixasAbreORecalculo)
{
    auto *l =
        dynamic_cast<TlstFaixaPreco *>(MDI->CriaForm(TFormClass::Of<TlstFaixaPreco>(QStringLiteral("TlstFaixaPreco"))));
    ASSERT_NE(l, nullptr);
    formteste::Processar();
    EXPECT_EQ(l->Button1->text(), QStringLiteral("Recalcular Contratos"));
    EXPECT_GE(DM1->zqFaixaPreco->RecordCount(), 2);
    l->close();
    formteste::Processar();
}

} // namespace
