// The filing report: an operator's write-offs and deliveries of a period,
// whole days, printed to a PDF and read back.
#include "UrptProtocoloArquivamento.h"

#include "DateEditEx.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "MemTable.h"
#include "ScriptedPrompts.h"
#include "UMDI.h"
#include "Visualizar.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;

namespace
{

// Fixture shared by both tests: the rows are seeded once per suite, while each test gets a form of
// its own, opened in SetUp and closed in TearDown. The tests only read the seeded rows, so neither
// depends on running first. A row added here can change the exact list and the count of 7 expected
// below.
struct Arquivamento : ::testing::Test {
    static void SetUpTestSuite()
    {
        formteste::Preparar();
        // Cut to 45 characters, the name ends in "COMÉRCIO DE CAR". The first test applies the
        // same cut to its own literal, so the two lengths must stay equal.
        const QString longo =
            QStringLiteral("AÇOUGUE SÃO JOÃO DA BOA VISTA COMÉRCIO DE CARNES E DERIVADOS LTDA").left(45);
        // The rows come in pairs around each rule: a write-off inside the day and one just past
        // it, one operator and the other, history entries of kinds that count and kinds that
        // don't. The amounts of 87101 add up, 1234.5 + 1 + 2 + 3 = 1240.5, and all five differ, so
        // a swapped column would show in the printed line.
        Rodar(
            {QStringLiteral("INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
                            "(9701, 'BIA', 'Bia', 'U', 0), (9702, 'CAU', 'Cau', 'U', 0)"),
             QStringLiteral("INSERT INTO pessoas (idPessoa, razaoSocial, tipo, tpCliente) VALUES (87001, '%1', 'J', "
                            "'S'), (87002, 'PADARIA PÃO QUENTE', 'J', 'S')")
                 .arg(longo),
             QStringLiteral("INSERT INTO impostos (idImposto, nome, intervaloCompetencia) VALUES (871, 'COFINS', 1)"),
             // Written off on the 10th at 23:59 by 9701, at midnight of the 11th, and on the 10th by 9702.
             QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                            "competenciaFim, valor, vMulta, vJuros, vEncargos, dtPagamento, vPago, idOperadorBaixa, "
                            "dtBaixa) VALUES "
                            "(87101, 87001, 871, '2025-09-01', '2025-09-30', 1234.5, 1, 2, 3, '2025-10-09', 1240.5, "
                            "9701, '2025-10-10 23:59:00'), "
                            "(87102, 87001, 871, '2025-08-01', '2025-08-31', 10, 0, 0, 0, '2025-10-09', 10, 9701, "
                            "'2025-10-11 00:00:00'), "
                            "(87103, 87002, 871, '2025-09-01', '2025-09-30', 20, 0, 0, 0, '2025-10-09', 20, 9702, "
                            "'2025-10-10 08:00:00')"),
             // A parcel written off by 9701 on the 10th.
             QStringLiteral("INSERT INTO tipo_parcelamento (idTipoParcelamento, descricao) VALUES (8741, 'ORDINARIO')"),
             QStringLiteral("INSERT INTO parcelamentos (idParcelamento, idPessoa, idTipoParcelamento, dtParcelamento, "
                            "tipoPagamento) VALUES (87401, 87002, 8741, '2025-01-10', 1)"),
             QStringLiteral("INSERT INTO parcelamentos_impostos (idParcelamentoImposto, idParcelamento, idImposto) "
                            "VALUES (87411, 87401, 871)"),
             QStringLiteral("INSERT INTO parcelamentos_parcela (idParcelamentoImposto, parcela, dtVencimento, valor, "
                            "vMulta, vJuros, dtPagamento, vPago, idOperadorBaixa, dtBaixa) VALUES (87411, 1, "
                            "'2025-10-20', 50, 0, 0.5, '2025-10-10', 50.5, 9701, '2025-10-10 14:00:00')"),
             QStringLiteral("INSERT INTO protocolos (idProtocolo, idPessoa, idResponsavel, tipo, competencia) VALUES "
                            "(87201, 87002, 9701, 'F', '2025-09-01'), (87202, 87002, 9701, 'A', '2025-09-01')"),
             // 87201 delivered twice by 9701 in the period; 87202 of an audit kind.
             QStringLiteral("INSERT INTO protocolos_historico (idProtocolo, idOperador, dtHrRegistro, tipo) VALUES "
                            "(87201, 9701, '2025-10-10 09:00:00', 6), (87201, 9701, '2025-10-10 11:00:00', 6), "
                            "(87201, 9701, '2025-10-10 10:00:00', 5), (87202, 9701, '2025-10-10 12:00:00', 6)"),
             QStringLiteral("INSERT INTO protocolos_parcelamentos (idProtocoloParcelamento, idPessoa, idResponsavel) "
                            "VALUES (87301, 87002, 9701)"),
             QStringLiteral("INSERT INTO protocolos_parcelamentos_historico (idProtocoloParcelamento, idOperador, "
                            "dtHrRegistro, tipo) VALUES (87301, 9701, '2025-10-10 15:30:00', 4), (87301, 9702, "
                            "'2025-10-10 16:00:00', 3)")});
    }

    void SetUp() override
    {
        // The cast gives null if the created form is of another class.
        f = dynamic_cast<TrptProtocoloArquivamento *>(
            MDI->CriaForm(TFormClass::Of<TrptProtocoloArquivamento>(QStringLiteral("TrptProtocoloArquivamento"))));
        // A fatal failure here leaves SetUp before the dates are touched, and googletest then
        // skips the test body. TearDown still runs, which is why it checks the pointer.
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        // Start and end are the same day, so the period has to cover that whole day to find
        // anything: 23:59 on the 10th is in, 00:00 on the 11th is out.
        f->dpInicio->SetDate(QDate(2025, 10, 10));
        f->dpFim->SetDate(QDate(2025, 10, 10));
    }
    void TearDown() override
    {
        if (f)
            f->close();
        formteste::Processar();
    }
    // Flattens the form's in-memory table into "kind|client|description" strings, in table order,
    // leaving out the field at index 0. It moves the table's cursor and leaves it at the end, so
    // each call starts again with First().
    QStringList Linhas()
    {
        QStringList r;
        data::MemTable *t = f->fdmtArquivos.get();
        for (t->First(); !t->Eof(); t->Next())
            r << t->FieldAt(1)->AsString() + QLatin1Char('|') + t->FieldAt(2)->AsString() + QLatin1Char('|') +
                     t->FieldAt(3)->AsString();
        return r;
    }
    TrptProtocoloArquivamento *f = nullptr;
};

TEST_F(Arquivamento, OperadorNoPeriodoAtePdf)
{
    EXPECT_EQ(f->dpInicio->Date().isValid(), true);
    EXPECT_EQ(f->edtResponsavel->text(), QStringLiteral("[0] TODOS"));
    // Stands in for the look-up dialog, so no window waits for a user. It returns the chosen row
    // as a map keyed by column caption.
    f->ListaAuxiliar = [](const QString &legenda, const QStringList &) {
        EXPECT_EQ(legenda, QStringLiteral("Lista auxiliar de Responsáveis"));
        return std::optional<QVariantMap>(
            QVariantMap{{QStringLiteral("ID"), 9701}, {QStringLiteral("Funcionário"), QStringLiteral("Bia")}});
    };
    int perguntas = 0;
    // The copy is taken before the member is reassigned; a wrapper that called f->ListaAuxiliar
    // itself would recurse without end.
    const auto escolher = f->ListaAuxiliar;
    f->ListaAuxiliar = [&](const QString &legenda, const QStringList &sql) {
        ++perguntas;
        return escolher(legenda, sql);
    };
    // The look-up beside the box answers the mouse, once per click.
    QTest::mouseClick(f->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(f->edtResponsavel->text(), QStringLiteral("[9701] BIA"));

    // The directory is removed when this object goes out of scope, so the PDF has to be read back
    // within the test.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("arquivamento.pdf"));
    // The viewer is replaced by an export to file, and this must be in place before the print
    // click. It is set outside the form and holds references to locals, so it is cleared right
    // after printing.
    rpt::SetVisualizador([&](rpt::Report &r) { rpt::Exportar(r, rpt::Formato::Pdf, pdf); });
    f->BtnPrintClick();
    rpt::SetVisualizador({});
    const QString cliente = QStringLiteral("AÇOUGUE SÃO JOÃO DA BOA VISTA COMÉRCIO DE CARNE");
    // Rows are grouped by source, not by time: the parcel of 14:00 precedes the delivery of 09:00.
    // Two history entries of 87201 give two equal lines, while its entry of tipo 5 gives none.
    // Protocol 87202, of tipo 'A', is listed with an empty kind.
    const QStringList esperado = {
        QStringLiteral("Imposto|%1|COFINS Comp: 01/09/2025 a 30/09/2025 Val: 1234,50 M: 1,00 J: 2,00 E: 3,00 Dt. "
                       "Pag: 09/10/2025 P: 1240,50")
            .arg(cliente.left(45)),
        QStringLiteral("Guia|PADARIA PÃO QUENTE|COFINS Dt. Venc: 20/10/2025 Val: 50,00 M: 0,00 J: 0,50 Dt. "
                       "Pag:10/10/2025 P: 50,50"),
        QStringLiteral("Prot. Fiscal|PADARIA PÃO QUENTE|87201 Competência: 01/09/2025"),
        QStringLiteral("Prot. Fiscal|PADARIA PÃO QUENTE|87201 Competência: 01/09/2025"),
        QStringLiteral("|PADARIA PÃO QUENTE|87202 Competência: 01/09/2025"),
        QStringLiteral("Prot. Parcelam.|PADARIA PÃO QUENTE|87301 Dt. Entrega: 10/10/2025 15:30:00")};
    EXPECT_EQ(Linhas(), esperado);
    const QString texto = rpttest::TextoPdf(pdf);
    // Only short fragments are looked for, as the exact row contents were already compared in the
    // table.
    for (const QString &t :
         {QStringLiteral("PROTOCOLO DE ARQUIVAMENTO"), QStringLiteral("PADARIA PÃO QUENTE"),
          QStringLiteral("AÇOUGUE SÃO JOÃO"), QStringLiteral("Quantidade"), QStringLiteral("ASSINATURA:")})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString();

    // Everyone's: the other operator's write-off comes in too.
    f->edtResponsavel->setText(QStringLiteral("[0] TODOS"));
    // Gathers the rows again without printing. The result is 7, the earlier six plus 87103, which
    // shows that the table is refilled and not appended to. The other operator's history entry of
    // 87301 still stays out, being of tipo 3.
    f->Reunir(*formteste::Conectar());
    EXPECT_EQ(Linhas().size(), 7);
    EXPECT_TRUE(Linhas()[1].startsWith(QStringLiteral("Imposto|PADARIA")));
}

TEST_F(Arquivamento, PeriodoSemNadaNaoImprime)
{
    // The latest seeded event is at midnight of the 11th, so this period is empty. The parcel
    // falls due on the 20th, inside it, but was written off on the 10th: the due date doesn't
    // bring a row in.
    f->dpInicio->SetDate(QDate(2025, 10, 12));
    f->dpFim->SetDate(QDate(2025, 10, 20));
    bool impresso = false;
    // Here the viewer only records that it was reached, so the flag stays false if the form stops
    // before showing a report.
    rpt::SetVisualizador([&](rpt::Report &) { impresso = true; });
    {
        // The expected message is scripted before the click that raises it, and the script lasts
        // only for this block.
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Não existe dados para exibir."));
        f->BtnPrintClick();
    }
    rpt::SetVisualizador({});
    EXPECT_FALSE(impresso);
}

} // namespace
