// The watch every form test runs with: a write left pending on the data
// module's connection when the program begins to wait for the operator (a
// message or input box, a modal dialog, the event loop about to block) fails
// the running test, naming the statement and where the wait began, once per
// pending transaction; nothing pending is no failure.
#include "EsperaOperador.h"
#include "EsperaVigiada.h"
#include "FormTeste.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UMensagem.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

const QString Insercao = QStringLiteral("INSERT INTO setores (nome) VALUES ('ESPERA VIGIADA')");
const QString Alteracao = QStringLiteral("UPDATE setores SET nome = 'ESPERA VIGIADA 2' WHERE nome = 'ESPERA VIGIADA'");
// Rows a read locks wait for the action's end as its writes do.
const QString Trava = QStringLiteral("SELECT idSetor FROM setores ORDER BY idSetor LIMIT 1 FOR UPDATE");

void Mensagem()
{
    testsupport::ScriptedPrompts p;
    p.ExpectMessage(QStringLiteral("Confirma a espera?"), ui::IdYes);
    ExibirMensagem(QStringLiteral("Confirma a espera?"), QStringLiteral("Espera"), ui::MbYesNo | ui::MbIconQuestion);
}

void Entrada()
{
    testsupport::ScriptedPrompts p;
    p.ExpectInput(QStringLiteral("Quantas vias?"), QStringLiteral("2"));
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Input;
    r.Text = QStringLiteral("Quantas vias?");
    ui::Prompts().Ask(r);
}

void Dialogo()
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Espera modal"));
    QTimer::singleShot(0, &d, &QDialog::accept);
    d.exec();
}

void Laco()
{
    QEventLoop laco;
    QTimer::singleShot(20, &laco, &QEventLoop::quit);
    laco.exec();
}

// The failures a wait reports (intercepted: they are this test's subject).
QStringList Falhas(const std::function<void()> &esperar)
{
    ::testing::TestPartResultArray falhas;
    {
        ::testing::ScopedFakeTestPartResultReporter r(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        esperar();
    }
    QStringList textos;
    for (int i = 0; i < falhas.size(); ++i)
        textos << QString::fromStdString(falhas.GetTestPartResult(i).message());
    return textos;
}

struct EsperaOperador : ::testing::Test {
    data::Connection *c = nullptr;
    void SetUp() override
    {
        formteste::Preparar();
        c = DM1->FDConnection;
        c->Rollback();
    }
    void TearDown() override { c->Rollback(); }
};

TEST_F(EsperaOperador, CadaEsperaComEscritaPendenteFalhaNomeandoOComandoEAEspera)
{
    const struct {
        const char *Nome;
        std::function<void()> Esperar;
        QString Onde;
    } casos[] = {
        {"message box", Mensagem, QStringLiteral("caixa de mensagem \"Confirma a espera?\"")},
        {"input box", Entrada, QStringLiteral("caixa de entrada \"Quantas vias?\"")},
        {"modal dialog", Dialogo, QStringLiteral("diálogo QDialog \"Espera modal\"")},
        {"event loop", Laco, QStringLiteral("o programa aguarda o operador (laço de eventos)")},
    };
    for (const QString &pendente : {Insercao, Trava})
        for (const auto &caso : casos) {
            SCOPED_TRACE(caso.Nome);
            SCOPED_TRACE(pendente.toStdString());
            c->Exec(pendente);
            const QStringList falhas = Falhas(caso.Esperar);
            ASSERT_EQ(falhas.size(), 1) << falhas.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(falhas[0].contains(QStringLiteral("statement: ") + pendente)) << falhas[0].toStdString();
            EXPECT_TRUE(falhas[0].contains(QStringLiteral("wait began at: ") + caso.Onde)) << falhas[0].toStdString();
            c->Rollback();
            EXPECT_TRUE(Falhas(caso.Esperar).isEmpty()) << "nothing pending after the rollback";
        }
}

TEST_F(EsperaOperador, UmaVezPorTransacaoComOUltimoComandoEJanelasDeOutrosLivres)
{
    c->Exec(Insercao);
    c->Exec(Alteracao);
    const QStringList falhas = Falhas(Mensagem);
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("statement: ") + Insercao));
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("(2 statements wrote; the last: ") + Alteracao + QLatin1Char(')')))
        << falhas[0].toStdString();
    EXPECT_TRUE(Falhas(Laco).isEmpty()) << "the same pending transaction is told once";
    c->Commit();
    EXPECT_TRUE(Falhas(Mensagem).isEmpty()) << "committed: nothing waits";
    c->Exec(QStringLiteral("DELETE FROM setores WHERE nome = 'ESPERA VIGIADA 2'"));
    EXPECT_EQ(Falhas(Laco).size(), 1) << "a new transaction is told again";
    c->Commit();
    {
        // A test's own write standing for another window's work.
        testsupport::EscritaDeOutraJanela outra;
        c->Exec(Insercao);
        EXPECT_TRUE(Falhas(Mensagem).isEmpty());
    }
    c->Rollback();
}

// The program waits for the operator's next step when its event loop blocks
// with no box open: a loop that runs inside a box (the box's own) is still
// the action that opened it.
TEST(VoltaAoOperador, SoOLacoSemCaixaAbertaEncerraAAcao)
{
    formteste::Preparar();
    QObject dono;
    int voltas = 0;
    ui::AoVoltarAoOperador(&dono, [&] { ++voltas; });
    struct CaixaComLaco : testsupport::PerguntasInstaladas {
        ui::PromptAnswer Ask(const ui::PromptRequest &) override
        {
            Laco();
            return {};
        }
    };
    {
        CaixaComLaco caixa;
        ExibirMensagem(QStringLiteral("Uma caixa"), QStringLiteral("Caixa"), ui::MbIconInformation);
    }
    EXPECT_EQ(voltas, 0) << "inside the box";
    Laco();
    EXPECT_GE(voltas, 1) << "the loop waits for the operator";
    const int antes = voltas;
    {
        QObject outro;
        ui::AoVoltarAoOperador(&outro, [&] { voltas += 100; });
    }
    ui::VoltouAoOperador();
    EXPECT_EQ(voltas, antes + 1) << "an owner gone is not called";
}

} // namespace
