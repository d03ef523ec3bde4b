// Sessions that die under the program: killed from another workstation (as an
// update does to every other one), cut off midway through a result, frozen,
// or unable to reconnect for a while.
#include "Connection.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::KillSession;
using testsupport::KillSessionAfter;
using testsupport::TestDatabase;

namespace
{

// Rows enough to fill the server's send buffer before it stops for a while
// halfway: a kill then lands after the first rows have arrived.
QString SlowRead(double pause = 0.6)
{
    return QStringLiteral("SELECT seq, REPEAT('x', 200) AS texto, IF(seq = 2000, SLEEP(%1), 0) AS pausa "
                          "FROM seq_1_to_4000")
        .arg(pause);
}

struct LostSession : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();

    void SetUp() override
    {
        conn->Exec("CREATE TABLE t (id INT PRIMARY KEY, nome VARCHAR(30)) ENGINE=InnoDB");
        conn->Commit();
    }
    int Count(const QString &where = "1")
    {
        return db.Connect()->Scalar("SELECT COUNT(*) FROM t WHERE " + where).toInt();
    }
};

// A read cut off midway never answers a short result: it is read again on a
// new session, or the loss is raised.
TEST_F(LostSession, ReadCutOffMidwayIsReadAgainOrRaised)
{
    {
        auto killer = KillSessionAfter(conn->ThreadId(), 250);
        const Rows rows = conn->Query(SlowRead());
        killer.join();
        EXPECT_EQ(rows.Data.size(), 4000);
    }
    {
        Query q;
        q.SetConnection(conn.get());
        q.SetSQLText(SlowRead());
        auto killer = KillSessionAfter(conn->ThreadId(), 250);
        q.Open();
        killer.join();
        EXPECT_EQ(q.RecordCount(), 4000);
    }
    {
        auto killer = KillSessionAfter(conn->ThreadId(), 250);
        const RowSet rows = conn->ReadRows(SlowRead());
        killer.join();
        EXPECT_EQ(rows.Count(), 4000);
    }

    // Without reconnection the loss is the answer, never an empty result
    // (a long pause: the kill lands in it however busy the machine is).
    conn->SetAutoReconnect(false);
    auto killer = KillSessionAfter(conn->ThreadId(), 250);
    try {
        const Rows rows = conn->Query(SlowRead(30));
        ADD_FAILURE() << "a cut-off read answered " << rows.Data.size() << " rows";
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
    }
    killer.join();
    EXPECT_FALSE(conn->Connected());
}

// Writes pending when the session died: the read that found it out fails, and
// nothing of that transaction is written on the new session: writes are
// refused until the caller rolls back or its commit has been refused.
TEST_F(LostSession, LostTransactionIsNeverHalfWritten)
{
    conn->Exec("INSERT INTO t VALUES (1, 'perdido')");
    auto killer = KillSessionAfter(conn->ThreadId(), 250);
    try {
        Result r = conn->OpenResult(SlowRead(30), false);
        ADD_FAILURE() << "a read after lost writes must fail";
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
        EXPECT_TRUE(e.Message().contains("desfeitas")) << e.Message().toStdString();
    }
    killer.join();
    ASSERT_TRUE(conn->Connected());
    EXPECT_TRUE(conn->TransactionLost());
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM t").toInt(), 0) << "reads go on";
    EXPECT_THROW(conn->Exec("INSERT INTO t VALUES (2, 'depois')"), DbError);
    EXPECT_THROW(conn->Commit(), DbError);
    EXPECT_EQ(Count(), 0);

    // The refused commit ended the lost transaction: the next one is written.
    conn->Exec("INSERT INTO t VALUES (2, 'depois')");
    conn->Commit();
    EXPECT_EQ(Count(), 1);
}

// One failed reconnection does not leave the connection dead: the next
// statement tries again, and works once the server answers. Each failure
// says in Portuguese what happened and keeps the code of a lost session or of
// a server that cannot be reached.
TEST_F(LostSession, NextStatementReconnectsAfterAFailedAttempt)
{
    struct Fora {
        const char *Parametro, *Valor;
    } const casos[] = {
        {"Port", "1"},                  // nothing listens there: the server is down
        {"Server", "servidor.invalid"}, // a name the network does not know
    };
    for (const Fora &fora : casos) {
        SCOPED_TRACE(fora.Valor);
        int lost = 0;
        const auto contar = QObject::connect(conn.get(), &Connection::ConnectionLost, [&] { ++lost; });
        const QString antes = conn->Param(fora.Parametro);
        conn->SetParam(fora.Parametro, fora.Valor);
        KillSession(conn->ThreadId());
        for (int tentativa = 1; tentativa <= 2; ++tentativa) {
            try {
                conn->Scalar("SELECT 1");
                ADD_FAILURE() << "no server answers";
            } catch (const DbError &e) {
                EXPECT_TRUE(Connection::IsConnectionLost(e.Code()) || errors::ServerUnreachable(e.Code())) << e.Code();
                EXPECT_TRUE(testsupport::PalavrasEmIngles(e.Message()).isEmpty()) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(fora.Valor)) << "names the server: " << e.Message().toStdString();
            }
            EXPECT_FALSE(conn->Connected());
        }
        EXPECT_EQ(lost, 2) << "each statement asks again";

        conn->SetParam(fora.Parametro, antes); // the server is back
        EXPECT_EQ(conn->Scalar("SELECT 1").toInt(), 1);
        EXPECT_EQ(lost, 3);
        EXPECT_EQ(conn->Scalar("SELECT @@autocommit").toInt(), 0) << "a new session with its settings";
        QObject::disconnect(contar);
    }

    // A deliberate disconnect stays disconnected.
    int lost = 0;
    QObject::connect(conn.get(), &Connection::ConnectionLost, [&] { ++lost; });
    conn->Disconnect();
    EXPECT_THROW(conn->Scalar("SELECT 1"), DbError);
    EXPECT_EQ(lost, 0);
}

// A handler whose operator cancels: the statement fails and nothing reconnects.
TEST_F(LostSession, CancelledReconnectionEndsTheStatement)
{
    QObject::connect(conn.get(), &Connection::ConnectionLost, [&] { conn->CancelReconnect(); });
    KillSession(conn->ThreadId());
    EXPECT_THROW(conn->Scalar("SELECT 1"), DbError);
    EXPECT_FALSE(conn->Connected());
}

// A server that does not answer within the read time-out is a lost session,
// not a wait without end; the statement is not sent again to wait as long.
TEST_F(LostSession, FrozenServerTimesOut)
{
    Connection c;
    db.Configure(c);
    c.SetParam("ReadTimeout", "1");
    c.Connect();
    int lost = 0;
    QObject::connect(&c, &Connection::ConnectionLost, [&] { ++lost; });
    try {
        c.Scalar("SELECT SLEEP(4)");
        FAIL() << "the read must time out";
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
        EXPECT_TRUE(e.Message().contains("não respondeu")) << e.Message().toStdString();
    }
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(c.Scalar("SELECT 2").toInt(), 2) << "a new session serves the next statement";
}

} // namespace
