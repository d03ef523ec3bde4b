// Two sessions that write the same rows for real: a deadlock (1213) and a lock
// wait that runs out (1205) undo the losing action whole, say so in
// Portuguese, refuse whatever the action would still write, and the same
// action tried again succeeds.
#include "Connection.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace data;
using testsupport::TestDatabase;

namespace
{

struct Conflict : ::testing::Test {
    TestDatabase db;

    void SetUp() override
    {
        auto c = db.Connect();
        c->Exec("CREATE TABLE conta (id INT PRIMARY KEY, saldo INT NOT NULL) ENGINE=InnoDB");
        c->Exec("CREATE TABLE registro (id INT PRIMARY KEY) ENGINE=InnoDB");
        c->Exec("INSERT INTO conta VALUES (1, 0), (2, 0)");
        c->Commit();
    }
    // As another session reads it: only what was committed.
    QString Estado()
    {
        auto c = db.Connect();
        QStringList s;
        for (const QVariantList &l : c->Query("SELECT id, saldo FROM conta ORDER BY id").Data)
            s << l[0].toString() + "=" + l[1].toString();
        s << "registros=" + c->Scalar("SELECT COUNT(*) FROM registro").toString();
        return s.join(' ');
    }
    // Waits until the session is blocked on a row lock (or a while: a node of
    // a cluster under load may not show the wait in time; what follows still
    // meets the lock the session waits for).
    void AteEsperar(unsigned long sessao)
    {
        auto c = TestDatabase::ConnectServer();
        for (int i = 0; i < 300; ++i) {
            if (c->Scalar(QString("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = %1 "
                                  "AND trx_state = 'LOCK WAIT'")
                              .arg(sessao))
                    .toInt() > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

} // namespace

TEST_F(Conflict, DeadlockUndoesTheLosingActionWholeAndASecondTrySucceeds)
{
    auto a = db.Connect(), b = db.Connect();
    // Each action: a record of its own, then both accounts, in opposite orders.
    auto acao = [](Connection &c, int registro, int primeira, int segunda) {
        c.Exec(QString("INSERT INTO registro VALUES (%1)").arg(registro));
        c.Exec(QString("UPDATE conta SET saldo = saldo + 1 WHERE id = %1").arg(primeira));
        c.Exec(QString("UPDATE conta SET saldo = saldo + 1 WHERE id = %1").arg(segunda));
        c.Commit();
    };
    a->Exec("INSERT INTO registro VALUES (10)");
    a->Exec("UPDATE conta SET saldo = saldo + 1 WHERE id = 1");
    b->Exec("INSERT INTO registro VALUES (20)");
    b->Exec("UPDATE conta SET saldo = saldo + 1 WHERE id = 2");
    std::atomic<unsigned> erroA{0};
    QString mensagemA;
    std::thread ta([&] {
        try {
            a->Exec("UPDATE conta SET saldo = saldo + 1 WHERE id = 2");
            a->Commit();
        } catch (const DbError &e) {
            erroA = e.Code();
            mensagemA = e.Message();
        }
    });
    AteEsperar(a->ThreadId());
    unsigned erroB = 0;
    QString mensagemB;
    try {
        b->Exec("UPDATE conta SET saldo = saldo + 1 WHERE id = 1");
        b->Commit();
    } catch (const DbError &e) {
        erroB = e.Code();
        mensagemB = e.Message();
    }
    ta.join();
    // Exactly one lost, with the deadlock's code and the operator's message.
    ASSERT_NE(erroA == errors::Deadlock, erroB == errors::Deadlock) << erroA << " " << erroB;
    Connection &perdeu = erroA ? *a : *b;
    const QString mensagem = erroA ? mensagemA : mensagemB;
    EXPECT_TRUE(mensagem.contains("Nada foi gravado. Tente novamente.")) << mensagem.toStdString();
    const int registroPerdedor = erroA ? 10 : 20;
    // The winner's action is whole; the loser's left nothing, and a commit
    // now cannot make a half of it durable: its further writes are refused.
    EXPECT_EQ(Estado(), "1=1 2=1 registros=1");
    EXPECT_FALSE(perdeu.InTransaction());
    try {
        perdeu.Exec("UPDATE conta SET saldo = saldo + 100 WHERE id = 1");
        ADD_FAILURE() << "a write after the deadlock ran";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), errors::Deadlock);
        EXPECT_TRUE(e.Message().contains("Nada foi gravado")) << e.Message().toStdString();
    }
    EXPECT_THROW(perdeu.Commit(), DbError);
    EXPECT_EQ(Estado(), "1=1 2=1 registros=1");

    // The operator tries again: the whole action, from the start.
    perdeu.Rollback();
    acao(perdeu, registroPerdedor, 1, 2);
    EXPECT_EQ(Estado(), "1=2 2=2 registros=2");
}

TEST_F(Conflict, LockWaitThatRunsOutUndoesTheWholeActionNotOnlyTheStatement)
{
    auto dono = db.Connect(), espera = db.Connect();
    dono->Exec("UPDATE conta SET saldo = 5 WHERE id = 1");
    espera->Exec("SET SESSION innodb_lock_wait_timeout = 1");
    espera->Exec("INSERT INTO registro VALUES (1)");
    try {
        espera->Exec("UPDATE conta SET saldo = 7 WHERE id = 1");
        FAIL() << "no lock wait";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), errors::LockWaitTimeout);
        EXPECT_TRUE(e.Message().contains("Nada foi gravado. Tente novamente.")) << e.Message().toStdString();
    }
    // The server undid only the statement; the program undid the insert too.
    EXPECT_THROW(espera->Commit(), DbError);
    dono->Commit();
    EXPECT_EQ(Estado(), "1=5 2=0 registros=0");
}

// The generators' way: the action runs again by itself, a bounded number of
// times; a conflict that keeps coming reaches the caller with its message,
// and any other error at once.
TEST_F(Conflict, RetriedActionRunsAgainAndGivesUpAfterItsAttempts)
{
    auto c = db.Connect();
    int tentativas = 0;
    RepetirEmConflito(*c, [&] {
        ++tentativas;
        c->Exec(QString("INSERT INTO registro VALUES (%1)").arg(tentativas));
        if (tentativas < 3)
            throw DbError(errors::Deadlock, Connection::ConflictMessage(errors::Deadlock));
        c->Commit();
    });
    EXPECT_EQ(tentativas, 3);
    EXPECT_EQ(Estado(), "1=0 2=0 registros=1"); // the failed attempts left nothing

    tentativas = 0;
    EXPECT_THROW(RepetirEmConflito(
                     *c,
                     [&] {
                         ++tentativas;
                         throw DbError(errors::LockWaitTimeout, Connection::ConflictMessage(errors::LockWaitTimeout));
                     },
                     2),
                 DbError);
    EXPECT_EQ(tentativas, 2);
    tentativas = 0;
    EXPECT_THROW(RepetirEmConflito(*c,
                                   [&] {
                                       ++tentativas;
                                       throw DbError(errors::DupEntry, "dup");
                                   }),
                 DbError);
    EXPECT_EQ(tentativas, 1);
}

// Two actions serialised on the same row: the second waits for the first and
// then sees what it committed; different rows do not wait.
TEST_F(Conflict, SerialisationRowMakesTheSecondActionWait)
{
    auto a = db.Connect(), b = db.Connect();
    Serializar(*a, QStringList{"x.2", "x.1"});
    Serializar(*b, "y.1");
    b->Commit();
    std::atomic<bool> passou{false};
    std::thread tb([&] {
        Serializar(*b, "x.1");
        passou = true;
        b->Commit();
    });
    AteEsperar(b->ThreadId());
    EXPECT_FALSE(passou.load());
    a->Commit();
    tb.join();
    EXPECT_TRUE(passou.load());
    EXPECT_EQ(db.Connect()->Scalar("SELECT vezes FROM serializacao WHERE chave = 'x.1'").toInt(), 2);
}
