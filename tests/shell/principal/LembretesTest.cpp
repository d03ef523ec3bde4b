#include "PrincipalTeste.h"

#include "Connection.h"
#include "EsperaVigiada.h"
#include "ScriptedPrompts.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UPrincipal.h"

#include <QDate>
#include <QTimer>
#include <gtest/gtest.h>

using namespace principalteste;

namespace
{

// One process of the seeded table: its kind and owner, how many times it was
// read (status 2), whether it was closed (status 3) or created (status 1), and
// the deadline of its open item in days from today (none when absent).
struct Processo {
    int tipo;
    bool doOperador;
    bool criado;
    int lidas;
    bool encerrado;
    std::optional<int> prazo;
    std::optional<int> prazoConcluido; // an item already done: never counts
};

class Lembretes : public ::testing::Test
{
protected:
    int ana = 0, bia = 0;
    void SetUp() override
    {
        Limpar();
        ana = Operador(QStringLiteral("ana"), QStringLiteral("a1"), 0, true);
        bia = Operador(QStringLiteral("bia"), QStringLiteral("b1"));
    }
    void Semear(const QList<Processo> &lista)
    {
        data::Connection &c = Banco();
        for (const Processo &p : lista) {
            c.Exec(QStringLiteral("INSERT INTO processos (tipoProcesso, idCriador, idProprietario, descricao) "
                                  "VALUES (%1, %2, %3, 'p')")
                       .arg(p.tipo)
                       .arg(ana)
                       .arg(p.doOperador ? ana : bia));
            const qulonglong id = c.LastInsertId();
            auto hist = [&](int status) {
                c.Exec(
                    QStringLiteral("INSERT INTO processos_historico (idProcesso, idOperador, status) VALUES (%1, %2, "
                                   "%3)")
                        .arg(id)
                        .arg(ana)
                        .arg(status));
            };
            if (p.criado)
                hist(1);
            for (int i = 0; i < p.lidas; ++i)
                hist(2);
            if (p.encerrado)
                hist(3);
            int item = 0;
            auto itemCom = [&](int dias, bool concluido) {
                c.Exec(QStringLiteral("INSERT INTO processos_itens (idProcesso, idItem, praso, dtPrazo, conclusao) "
                                      "VALUES (%1, %2, 1, CURDATE() + INTERVAL %3 DAY, %4)")
                           .arg(id)
                           .arg(++item)
                           .arg(dias)
                           .arg(concluido ? QStringLiteral("NOW()") : QStringLiteral("NULL")));
            };
            if (p.prazo)
                itemCom(*p.prazo, false);
            if (p.prazoConcluido)
                itemCom(*p.prazoConcluido, true);
        }
        c.Commit();
    }
};

TEST_F(Lembretes, ContagemPorTipoSituacaoEPrazo)
{
    // kind, mine, created, reads, closed, open deadline, done deadline
    Semear({
        {2, true, true, 0, false, {}, {}},  // new: never read
        {2, true, true, 2, false, {}, {}},  // pending: read more than once, not closed
        {2, true, true, 1, false, {}, {}},  // read once: neither
        {2, true, true, 2, true, {}, {}},   // closed: neither
        {2, true, true, 2, true, -3, {}},   // closed but an open item is overdue: pending
        {2, true, true, 1, false, 5, {}},   // open item due later: new
        {2, true, true, 0, false, {}, -9},  // overdue item already done: only new (never read)
        {2, false, true, 0, false, -3, {}}, // another operator's
        {1, true, true, 0, false, {}, {}},  // a pending item, new
        {1, true, true, 2, false, 0, {}},   // pending item read twice, due today: both
        {0, true, true, 0, false, {}, {}},  // process: new
        {0, true, false, 0, false, {}, {}}, // process never created: not counted
        {0, true, true, 3, false, -1, {}},  // process overdue: pending (and not new)
        {0, true, true, 2, false, {}, {}},  // process read, not overdue: neither
    });
    IdOperadorLogado = QString::number(ana);
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    struct Caso {
        const char *tipo;
        int pendente, novo;
    } casos[] = {{"2", 2, 3}, {"1", 1, 2}, {"0", 1, 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        const TContagemLembrete n = w->ContarLembrete(QLatin1String(c.tipo));
        EXPECT_EQ(n.Pendente, c.pendente);
        EXPECT_EQ(n.Novo, c.novo);
    }
    IdOperadorLogado = QString::number(bia);
    const TContagemLembrete b = w->ContarLembrete(QStringLiteral("2"));
    EXPECT_EQ(b.Pendente, 1); // overdue
    EXPECT_EQ(b.Novo, 1);     // and never read
}

TEST_F(Lembretes, CaixasDosTresLembretesAposOLogin)
{
    Semear({{2, true, true, 0, false, {}, {}},
            {2, true, true, 0, false, {}, {}},
            {2, true, true, 2, false, {}, {}},
            {0, true, true, 0, false, {}, {}},
            {0, true, true, 3, false, -1, {}}});
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    testsupport::Expectation obrigacoes;
    obrigacoes.Kind = ui::PromptKind::TimedMessage;
    obrigacoes.TextContains = QStringLiteral("Você possui\r3 obrigações.\rDeseja visualizar as obrigações?");
    obrigacoes.Answer.Button = ui::IdNo;
    p.Expect(obrigacoes);
    testsupport::Expectation processos = obrigacoes;
    processos.TextContains =
        QStringLiteral("Você possui\r1 processos pendentes.\r1 processos novos.\rDeseja visualizar os processos?");
    p.Expect(processos);
    // No pending items: no box for them.
    Entrar(*w, QStringLiteral("ana"), QStringLiteral("a1"));
    EXPECT_EQ(p.Pending(), 0);
    for (QTimer *t : {w->TimerObrigacoes, w->TimerProcessos, w->TimerPendencias}) {
        EXPECT_TRUE(t->isActive()) << t->objectName().toStdString();
        EXPECT_EQ(t->interval(), 900000);
    }
    // With the maintenance form open in another kind, nothing is shown, also
    // after a menu entry of the reminder's kind: the form shows the kind it
    // was opened with.
    TipoProcessoAtual = 0;
    ASSERT_TRUE(w->AbrirForm(QStringLiteral("TfrmManutencaoProcessos")));
    TipoProcessoAtual = 2;
    w->TimerObrigacoesTimer(w->TimerObrigacoes);
    // In its own kind, the question box, whatever the menu chose since; for
    // processes only the new ones are told.
    p.ExpectMessage(QStringLiteral("Você possui\r1 processos novos.\rDeseja visualizar os processos?"), ui::IdNo);
    w->TimerProcessosTimer(w->TimerProcessos);
    EXPECT_EQ(p.Pending(), 0);
}

TEST_F(Lembretes, ErroNoLembreteNaoDeixaAGuardaPresa)
{
    Semear({{2, true, true, 0, false, {}, {}}});
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    IdOperadorLogado = QString::number(ana);
    testsupport::Expectation e;
    e.Kind = ui::PromptKind::TimedMessage;
    e.TextContains = QStringLiteral("1 obrigações.");
    e.Answer.Button = ui::IdYes; // Ok opens the maintenance entry...
    p.Expect(e);
    // ...whose form fails while it starts.
    FormTeste::FalharExecute = true;
    EXPECT_THROW(w->TimerObrigacoesTimer(w->TimerObrigacoes), std::runtime_error);
    FormTeste::FalharExecute = false;
    MDI->ApagaForm(MDI->FormCriado());
    EXPECT_TRUE(w->TimerObrigacoes->isActive());
    // The pending-items reminder shares the guard: it still runs.
    Semear({{1, true, true, 0, false, {}, {}}});
    e.TextContains = QStringLiteral("1 pendências.");
    e.Answer.Button = ui::IdNo;
    p.Expect(e);
    w->TimerPendenciasTimer(w->TimerPendencias);
    EXPECT_EQ(p.Pending(), 0);
}

// A reminder fires while another window has a write in progress on the
// shared connection: it reads on a session of its own and neither commits
// nor rolls that write back.
TEST_F(Lembretes, LembreteNaoDecideOTrabalhoDeOutraJanela)
{
    Semear({{2, true, true, 0, false, {}, {}}});
    testsupport::ScriptedPrompts p;
    auto w = NovaJanela();
    IdOperadorLogado = QString::number(ana);
    data::Connection &comum = *DM1->FDConnection;
    comum.Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'TesteLembrete'"));
    comum.Commit();
    testsupport::EscritaDeOutraJanela outraJanela;
    comum.Exec(QStringLiteral("INSERT INTO configuracoes (grupo, chave, valor) VALUES ('TesteLembrete', 'k', '1')"));
    testsupport::Expectation e;
    e.Kind = ui::PromptKind::TimedMessage;
    e.TextContains = QStringLiteral("1 obrigações.");
    e.Answer.Button = ui::IdNo;
    p.Expect(e);
    w->TimerObrigacoesTimer(w->TimerObrigacoes);
    w->TimerProcessosTimer(w->TimerProcessos);
    w->TimerPendenciasTimer(w->TimerPendencias);
    EXPECT_EQ(p.Pending(), 0);
    EXPECT_TRUE(comum.InTransaction()) << "the other window's write is still its own to commit";
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM configuracoes WHERE grupo = 'TesteLembrete'");
    EXPECT_EQ(Banco().Scalar(conta).toInt(), 0);
    comum.Commit();
    EXPECT_EQ(Banco().Scalar(conta).toInt(), 1);
    comum.Exec(QStringLiteral("DELETE FROM configuracoes WHERE grupo = 'TesteLembrete'"));
    comum.Commit();
}

} // namespace
