// The write-off and archiving stations: a guide's code scanned, its payment
// recorded with who and when (corrected only after a question), and its
// archive location given only once paid.
#include "UfrmArquivaImpostos.h"
#include "UfrmBaixaImpostos.h"

#include "DateEditEx.h"
#include "EditEx.h"
#include "FormTeste.h"
#include "ScriptedPrompts.h"
#include "UCodigoBarras.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "ValoresDigitados.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using formteste::Rodar;
using formteste::Valor;
using testsupport::ScriptedPrompts;

namespace
{

// Gives the tests two unpaid guides of one client: 840001, worth 150.00, and 840002, worth 0.00.
// The forms are driven through their widgets, and the outcome is read from the database.
struct Guias : ::testing::Test {
    void SetUp() override
    {
        formteste::Preparar();
        // The operator, tax, client and places may remain from an earlier test, hence INSERT
        // IGNORE. The guides are deleted and inserted again, because a payment left by one test
        // would change what the next one sees.
        Rodar({QStringLiteral("INSERT IGNORE INTO acesso_operadores (idOperador, login, nomeExibicao) VALUES "
                              "(9201, 'EVA', 'Eva')"),
               QStringLiteral("INSERT IGNORE INTO impostos (idImposto, nome, intervaloCompetencia) VALUES (841, "
                              "'ISS', 1)"),
               QStringLiteral("INSERT IGNORE INTO pessoas (idPessoa, razaoSocial, tipo, status) VALUES (84000, "
                              "'SALAO BELO', 'J', 'A')"),
               QStringLiteral("INSERT IGNORE INTO acervo (codAcervo, descricao, ativo, tipo) VALUES ('A-01', "
                              "'ARMARIO 1', 'S', 'A'), ('VELHO', 'ARQUIVO MORTO', 'N', 'A')"),
               QStringLiteral("DELETE FROM impostos_gerados WHERE idPessoa = 84000"),
               QStringLiteral("INSERT INTO impostos_gerados (idImpostoGerado, idPessoa, idImposto, competenciaInicio, "
                              "competenciaFim, dtGeracao, dtVencimento, valor) VALUES "
                              "(840001, 84000, 841, '2026-05-01', '2026-05-31', '2026-06-01', '2026-06-20', 150.00), "
                              "(840002, 84000, 841, '2026-04-01', '2026-04-30', '2026-05-01', '2026-05-20', 0.00)")});
        // Must be the operator inserted above: the write-off is expected to record 9201 and its
        // message to name Eva.
        IdOperadorLogado = QStringLiteral("9201");
    }
    // Gives null when the class name creates something other than T. The test does not own the
    // form; it closes the form or leaves by "Sair", then lets the events run.
    template <class T> T *Abrir(const QString &classe)
    {
        auto *f = dynamic_cast<T *>(MDI->CriaForm(TFormClass::Of<T>(classe)));
        formteste::Processar();
        return f;
    }
    // Acts as a barcode reader does: the digits as keys, then Enter. The field is cleared first,
    // or the new code would be appended to what was there. Taking the base class lets it serve
    // both stations.
    static void Escanear(TEstacaoGuia *f, const QString &codigo)
    {
        f->edtImpostos->clear();
        QTest::keyClicks(f->edtImpostos, codigo);
        QTest::keyClick(f->edtImpostos, Qt::Key_Return);
    }
    // CONCAT_WS leaves NULLs out with their separator, so a guide without an archive place ends in
    // "/1", the test of dtBaixa. A NULL in the middle shortens the text and leaves no empty slot.
    static QString Baixa(int id)
    {
        return Valor(QStringLiteral("SELECT CONCAT_WS('/', dtPagamento, vPago, vMulta, idOperadorBaixa, dtBaixa IS NOT "
                                    "NULL, codAcervo) FROM impostos_gerados WHERE idImpostoGerado = %1")
                         .arg(id))
            .toString();
    }
};

TEST_F(Guias, BaixaComQuemEQuandoECorrecaoPerguntada)
{
    auto *f = Abrir<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"));
    // The payment date is the guide's: none proposed, at opening as after a write-off.
    EXPECT_FALSE(f->edtDtPagamento->Date().isValid()) << f->edtDtPagamento->text().toStdString();
    {
        // One message for each refused step, in order: a code of another kind, a guide that does
        // not exist, OK without a date, OK without an amount. The OK with nothing loaded and the
        // valid scan have none in the script.
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Informe o código de barras de um Imposto/Guia."));
        prompts.ExpectMessage(QStringLiteral("Imposto não Encontrado!"));
        prompts.ExpectMessage(QStringLiteral("Informe a data do pagamento."));
        prompts.ExpectMessage(QStringLiteral("Informe o valor pago."));
        Escanear(f, CodigoBarras(codigo::Protocolo, 840001));
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 999999));
        f->Clicar(f->BtnOk); // nothing loaded: nothing happens
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        EXPECT_EQ(f->edtCliente->text(), QStringLiteral("SALAO BELO"));
        f->Clicar(f->BtnOk);
        f->edtDtPagamento->SetDate(QDate(2026, 6, 18));
        f->Clicar(f->BtnOk);
    }
    // Counts both guides of the client, so a write to the wrong one would show too.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idPessoa = 84000 AND (dtPagamento IS "
                                   "NOT NULL OR dtBaixa IS NOT NULL)"))
                  .toInt(),
              0)
        << "refused saves write nothing";
    // The date set before the last refusal is still in its field, so only the amounts are typed.
    // In the Brazilian form, 1.150,50 must reach the database as 1150.50.
    f->edtPago->setText(QStringLiteral("1.150,50"));
    f->edtMulta->setText(QStringLiteral("3,25"));
    f->Clicar(f->BtnOk);
    EXPECT_EQ(Baixa(840001), QStringLiteral("2026-06-18/1150.50/3.25/9201/1"));
    // A tax of value 0 is written off with its date alone.
    Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840002));
    // The date of the guide just written off must not carry over to the next one.
    EXPECT_FALSE(f->edtDtPagamento->Date().isValid());
    f->edtDtPagamento->SetDate(QDate(2026, 5, 19));
    f->Clicar(f->BtnOk);
    // Amount and fine were never typed for this guide, yet are stored as 0.00 and not NULL.
    EXPECT_EQ(Baixa(840002), QStringLiteral("2026-05-19/0.00/0.00/9201/1"));
    // Scanned again: the write-off on record is shown, and a correction is
    // asked for first; No keeps it.
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Imposto já baixado.\rPagamento em 18/06/2026, valor pago 1150,50, "
                                             "baixado por Eva"));
        prompts.ExpectMessage(QStringLiteral("Este imposto já está baixado, deseja alterar as informações?"), ui::IdNo);
        // The amount shown afterwards proves that the shorter code found guide 840001.
        Escanear(f, QStringLiteral("002840001")); // typed by hand, fewer zeros
        EXPECT_EQ(f->edtPago->text(), QStringLiteral("1150,50"));
        // A different amount is typed before OK, so an answer of No that still saved would show in
        // the row.
        f->edtPago->setText(QStringLiteral("1,00"));
        f->Clicar(f->BtnOk);
    }
    EXPECT_EQ(Baixa(840001), QStringLiteral("2026-06-18/1150.50/3.25/9201/1"));
    // Another station corrects it meanwhile: this one shows that correction
    // before it asks, and only then overwrites it.
    Rodar({QStringLiteral("UPDATE impostos_gerados SET vPago = 150.00, dtBaixa = dtBaixa - INTERVAL 1 MINUTE WHERE "
                          "idImpostoGerado = 840001")});
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Imposto já baixado.\rPagamento em 18/06/2026, valor pago 150,00"));
        prompts.ExpectMessage(QStringLiteral("Este imposto já está baixado, deseja alterar as informações?"),
                              ui::IdYes);
        // The 1,00 still in the field must not be saved by this click: the field has to show the
        // other station's 150,00 first. Only the amount typed after that, 151,75, may reach the
        // row.
        f->Clicar(f->BtnOk);
        EXPECT_EQ(f->edtPago->text(), QStringLiteral("150,00"));
        f->edtPago->setText(QStringLiteral("151,75"));
        f->Clicar(f->BtnOk);
    }
    // The fine of 3.25 was not typed again and must survive the correction.
    EXPECT_EQ(Baixa(840001), QStringLiteral("2026-06-18/151.75/3.25/9201/1"));
    // A transaction left open would keep its locks on the guide and hold up the other stations.
    EXPECT_FALSE(DM1->FDConnection->InTransaction());
    f->close();
    formteste::Processar();
}

// A payment typed over a scanned guide goes only on "Sim" when the window
// closes (its close button, Ctrl+F4, the log-off); a guide only scanned, or
// "Sair", closes without a word. Nothing is written off.
TEST_F(Guias, PagamentoDigitadoSoSaiComSimQuandoAJanelaFecha)
{
    const QString pergunta = QStringLiteral("Deseja sair sem salvar as alterações?");
    const struct {
        const char *Caso;
        const char *Pago; // typed into "Valor Pago"; null: nothing typed
        bool Sair;        // left by its own "Sair"
    } casos[] = {{"digitado", "150,00", false}, {"so escaneado", nullptr, false}, {"Sair", "150,00", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Caso);
        ScriptedPrompts prompts;
        // QPointer turns null when the form is destroyed, which is how the end of the loop can
        // tell that the window really went away.
        QPointer<TfrmBaixaImpostos> f = Abrir<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"));
        ASSERT_TRUE(f);
        // Closing the surrounding MDI window takes the route of its close button, and close()
        // returns false when the form refuses.
        auto *janela = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        ASSERT_EQ(f->edtCliente->text(), QStringLiteral("SALAO BELO"));
        if (c.Pago) {
            // Typed as keys in the focused field, so that the amount arrives as an operator's
            // typing would.
            f->edtPago->setFocus();
            QTest::keyClicks(f->edtPago, QString::fromLatin1(c.Pago));
        }
        if (c.Sair) {
            // An amount is typed in this case too, but no question is scripted, since "Sair" must
            // leave without asking.
            f->Clicar(f->BtnSair);
        } else {
            if (c.Pago) {
                // The same window is closed twice: No must keep it open with the amount intact,
                // then Yes lets it go.
                prompts.ExpectMessage(pergunta, ui::IdNo);
                EXPECT_FALSE(janela->close());
                formteste::Processar();
                ASSERT_TRUE(f);
                EXPECT_EQ(f->edtPago->text(), QString::fromLatin1(c.Pago)) << "what was typed stays";
                prompts.ExpectMessage(pergunta, ui::IdYes);
            }
            EXPECT_TRUE(janela->close());
        }
        // The form is destroyed only as pending events run, so the pointer is checked after this.
        formteste::Processar();
        EXPECT_FALSE(f);
        // Catches a question that was expected but never asked.
        EXPECT_EQ(prompts.Pending(), 0);
    }
    // A count of 1 means that the guide is still there and still unpaid after all three cases.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM impostos_gerados WHERE idImpostoGerado = 840001 AND "
                                   "dtPagamento IS NULL AND dtBaixa IS NULL"))
                  .toInt(),
              1);
}

TEST_F(Guias, ArquivaSoOQueFoiBaixado)
{
    auto *f = Abrir<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("Imposto não baixado, retorne a Central."));
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        EXPECT_FALSE(f->BtnOk->isEnabled());
        EXPECT_FALSE(f->btnAcervo->isEnabled());
    }
    // Only the payment is set and dtBaixa stays NULL, so the payment alone must be enough for the
    // station to accept the guide.
    Rodar({QStringLiteral("UPDATE impostos_gerados SET dtPagamento = '2026-06-18', vPago = 150 WHERE idImpostoGerado "
                          "= 840001")});
    QStringList oferecidos;
    // Stands in for the selection list: it runs the form's own query on another connection, notes
    // the codes offered and answers as if A-01 had been picked. The doubled percent signs in the
    // form's SQL are reduced to single ones before it runs.
    f->ListaAuxiliar = [&](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
        const data::Rows r = formteste::Conectar()->Query(sql.join('\n').replace("%%", "%"));
        for (const auto &l : r.Data)
            oferecidos << l.value(0).toString();
        return QVariantMap{{QStringLiteral("Cod. Acervo"), QStringLiteral("A-01")}};
    };
    // By keys alone: the scan's Enter, then Enter on each button the focus moves to.
    QApplication::setActiveWindow(f->window());
    // focusWidget() is null while no window of the application is active, so the focus checks
    // below would mean nothing without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    f->edtImpostos->setFocus();
    Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
    ASSERT_EQ(QApplication::focusWidget(), f->btnAcervo);
    QTest::keyClick(f->btnAcervo, Qt::Key_Return);
    EXPECT_TRUE(oferecidos.contains(QStringLiteral("A-01")));
    EXPECT_FALSE(oferecidos.contains(QStringLiteral("VELHO"))) << "inactive places are never offered";
    ASSERT_EQ(QApplication::focusWidget(), f->BtnOk);
    QTest::keyClick(f->BtnOk, Qt::Key_Return);
    // Only the end is compared, as the place is the last part of the text and this test is not
    // about the others.
    EXPECT_TRUE(Baixa(840001).endsWith(QStringLiteral("/A-01")));
    f->close();
    formteste::Processar();
}

// The amounts a Brazilian operator types: the value meant is stored, or the
// payment is refused with a message naming the field; nothing is a thousand
// times off.
TEST_F(Guias, ValoresDigitadosComoNoBrasil)
{
    const QString ilegivel = QStringLiteral("O valor de \"Valor Pago\" não pôde ser lido. Digite-o como 1.500,00");
    const QString negativo = QStringLiteral("O valor de \"Valor Pago\" não pode ser negativo.");
    // A point before groups of three digits separates thousands, so 1.500 is 1500.00, while 150.25
    // has a decimal point. Text such as 0.500 or 1,234.56 fits neither reading and must be refused
    // rather than guessed.
    struct Caso {
        QString Digitado, Gravado, Recusa; // Gravado empty: refused with Recusa
    } casos[] = {
        {QStringLiteral("1.500"), QStringLiteral("1500.00"), {}},
        {QStringLiteral("12.345"), QStringLiteral("12345.00"), {}},
        {QStringLiteral("1.234.567"), QStringLiteral("1234567.00"), {}},
        {QStringLiteral("1.500,00"), QStringLiteral("1500.00"), {}},
        {QStringLiteral("1.500,5"), QStringLiteral("1500.50"), {}},
        {QStringLiteral("1500"), QStringLiteral("1500.00"), {}},
        {QStringLiteral("R$ 1.500,00"), QStringLiteral("1500.00"), {}},
        {QStringLiteral(" 1.500 "), QStringLiteral("1500.00"), {}},
        {QStringLiteral("150.25"), QStringLiteral("150.25"), {}},
        {QStringLiteral("0,001"), {}, ilegivel},
        {QStringLiteral("1e308"), {}, ilegivel},
        {QStringLiteral("1,234.56"), {}, ilegivel},
        {QStringLiteral("0.500"), {}, ilegivel},
        {QStringLiteral("-1.500,00"), {}, negativo},
    };
    auto *f = Abrir<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Digitado.toStdString());
        // Clears the previous case's payment, as a guide already written off would bring up its
        // own messages.
        Rodar({QStringLiteral("UPDATE impostos_gerados SET dtPagamento = NULL, vPago = NULL, dtBaixa = NULL WHERE "
                              "idImpostoGerado = 840001")});
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        // Set again after the scan, because loading a guide leaves the date empty and OK would
        // stop there.
        f->edtDtPagamento->SetDate(QDate(2026, 6, 18));
        f->edtPago->setText(c.Digitado);
        ScriptedPrompts prompts;
        if (!c.Recusa.isEmpty())
            prompts.ExpectMessage(c.Recusa);
        f->Clicar(f->BtnOk);
        // The "-" stands for NULL, so a refused amount cannot be confused with a stored 0.00.
        // Comparing text also checks the two decimals.
        EXPECT_EQ(Valor(QStringLiteral("SELECT IFNULL(vPago, '-') FROM impostos_gerados WHERE idImpostoGerado = "
                                       "840001"))
                      .toString(),
                  c.Gravado.isEmpty() ? QStringLiteral("-") : c.Gravado);
    }
    // The message names the field that could not be read.
    Rodar({QStringLiteral("UPDATE impostos_gerados SET dtPagamento = NULL WHERE idImpostoGerado = 840001")});
    Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
    f->edtDtPagamento->SetDate(QDate(2026, 6, 18));
    f->edtPago->setText(QStringLiteral("150,00"));
    // "Valor Pago" is readable this time, so the refusal has to come from "Juros" and must name
    // it.
    f->edtJuros->setText(QStringLiteral("2.5.0"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage(QStringLiteral("O valor de \"Juros\" não pôde ser lido."));
        f->Clicar(f->BtnOk);
    }
    EXPECT_FALSE(
        Valor(QStringLiteral("SELECT dtPagamento FROM impostos_gerados WHERE idImpostoGerado = 840001")).isValid());
    f->Clicar(f->BtnSair); // the refused payment left by the operator's own way out
    formteste::Processar();
}

// "Valor Pago" typed key by key from the office's table of amounts, a point
// as the decimal mark included: written off as meant, or refused with the
// reader's message; read on another session.
TEST_F(Guias, ValorPagoDigitadoTeclaATecla)
{
    auto *f = Abrir<TfrmBaixaImpostos>(QStringLiteral("TfrmBaixaImpostos"));
    for (const valoresdigitados::Caso &caso : valoresdigitados::Casos()) {
        SCOPED_TRACE(caso.Teclas.toStdString());
        Rodar({QStringLiteral("UPDATE impostos_gerados SET dtPagamento = NULL, vPago = NULL, dtBaixa = NULL WHERE "
                              "idImpostoGerado = 840001")});
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        f->edtDtPagamento->SetDate(QDate(2026, 6, 18));
        f->edtPago->setFocus();
        // Selected so that the first key replaces whatever the scan put in the field.
        f->edtPago->selectAll();
        QTest::keyClicks(f->edtPago, caso.Teclas);
        // Makes sure that the field let all the keys through unchanged; otherwise the case would
        // test some other text than the one in the table.
        ASSERT_EQ(f->edtPago->text().toStdString(), caso.Teclas.toStdString());
        ScriptedPrompts prompts;
        // An empty Gravado marks an amount that must be refused, and the script then expects the
        // reader's message for this field.
        if (caso.Gravado.isEmpty())
            prompts.ExpectMessage(valoresdigitados::Recusa(QStringLiteral("Valor Pago")));
        f->Clicar(f->BtnOk);
        EXPECT_EQ(Valor(QStringLiteral("SELECT IFNULL(vPago, '-') FROM impostos_gerados WHERE idImpostoGerado = "
                                       "840001"))
                      .toString()
                      .toStdString(),
                  (caso.Gravado.isEmpty() ? QStringLiteral("-") : caso.Gravado).toStdString());
    }
    f->Clicar(f->BtnSair);
    formteste::Processar();
}

// An archive code holding what QString::arg reads as its markers is stored as
// it is, read back on another session.
TEST_F(Guias, CodigoDoAcervoComoEsta)
{
    // Paid beforehand, because the archiving station turns away a guide without a payment.
    Rodar({QStringLiteral("UPDATE impostos_gerados SET dtPagamento = '2026-06-18', vPago = 150 WHERE idImpostoGerado "
                          "= 840001")});
    auto *f = Abrir<TfrmArquivaImpostos>(QStringLiteral("TfrmArquivaImpostos"));
    // A code such as CX%4 would be altered if it were put into a text on which arg() is called
    // again. The last code adds a quote and a backslash, which must also survive the trip into
    // SQL.
    for (const QString &cod :
         {QStringLiteral("CX%4"), QStringLiteral("%1"), QStringLiteral("%L1"), QStringLiteral("%6"),
          QStringLiteral("%99"), QStringLiteral("%%"), QStringLiteral("A'%1\\")}) {
        SCOPED_TRACE(cod.toStdString());
        {
            auto c = formteste::Conectar();
            // The code is bound as a parameter, so preparing the row does not depend on the text
            // handling being tested. The commit makes the row visible to the form's session.
            c->Exec(QStringLiteral("INSERT IGNORE INTO acervo (codAcervo, descricao, ativo, tipo) VALUES (:codigo, "
                                   "'TESTE', 'S', 'A')"),
                    {{QStringLiteral("codigo"), cod}});
            c->Commit();
        }
        // Replaced for each code, since the answer refers to the cod of the current round.
        f->ListaAuxiliar = [&](const QString &, const QStringList &) -> std::optional<QVariantMap> {
            return QVariantMap{{QStringLiteral("Cod. Acervo"), cod}};
        };
        // The same guide is used throughout: from the second code on it already has a place, which
        // the save must replace.
        Escanear(f, CodigoBarras(codigo::ImpostoGerado, 840001));
        f->Clicar(f->btnAcervo);
        f->Clicar(f->BtnOk);
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT codAcervo FROM impostos_gerados WHERE idImpostoGerado = 840001")).toString(),
            cod);
    }
    f->close();
    formteste::Processar();
}

} // namespace
