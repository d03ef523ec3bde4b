// Sessions that die under the program: killed from another workstation (as an
// update does to every other one), cut off midway through a result, frozen,
// or unable to reconnect for a while.
#include "Connection.h"
#include "Query.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::KillSession;
using testsupport::KillSessionAfter;
using testsupport::TestDatabase;

namespace
{

// Rows enough to fill the server's send buffer before it stops for a second
// halfway: a kill then lands after the first rows have arrived.
const QString SlowRead =
    QStringLiteral("SELECT seq, REPEAT('x', 200) AS texto, IF(seq = 2000, SLEEP(1), 0) AS pausa FROM seq_1_to_4000");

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
        auto killer = KillSessionAfter(conn->ThreadId(), 300);
        const Rows rows = conn->Query(SlowRead);
        killer.join();
        EXPECT_EQ(rows.Data.size(), 4000);
    }
    {
        Query q;
        q.SetConnection(conn.get());
        q.SetSQLText(SlowRead);
        auto killer = KillSessionAfter(conn->ThreadId(), 300);
        q.Open();
        killer.join();
        EXPECT_EQ(q.RecordCount(), 4000);
    }
    {
        auto killer = KillSessionAfter(conn->ThreadId(), 300);
        const RowSet rows = conn->ReadRows(SlowRead);
        killer.join();
        EXPECT_EQ(rows.Count(), 4000);
    }

    // Without reconnection the loss is the answer, never an empty result.
    conn->SetAutoReconnect(false);
    auto killer = KillSessionAfter(conn->ThreadId(), 300);
    try {
        const Rows rows = conn->Query(SlowRead);
        ADD_FAILURE() << "a cut-off read answered " << rows.Data.size() << " rows";
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
    }
    killer.join();
    EXPECT_FALSE(conn->Connected());
}

// Writes pending when the session died: the read that found it out fails, and
// nothing of that transaction is written on the new session until the caller
// has rolled back.
TEST_F(LostSession, LostTransactionIsNeverHalfWritten)
{
    conn->Exec("INSERT INTO t VALUES (1, 'perdido')");
    auto killer = KillSessionAfter(conn->ThreadId(), 300);
    try {
        Result r = conn->OpenResult(SlowRead, false);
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

    conn->Rollback();
    conn->Exec("INSERT INTO t VALUES (2, 'depois')");
    conn->Commit();
    EXPECT_EQ(Count(), 1);
}

// One failed reconnection does not leave the connection dead: the next
// statement tries again, and works once the server answers.
TEST_F(LostSession, NextStatementReconnectsAfterAFailedAttempt)
{
    int lost = 0;
    QObject::connect(conn.get(), &Connection::ConnectionLost, [&] { ++lost; });
    const QString port = conn->Param("Port");
    conn->SetParam("Port", "1"); // nothing listens there: the server is down
    KillSession(conn->ThreadId());
    EXPECT_THROW(conn->Scalar("SELECT 1"), DbError);
    EXPECT_FALSE(conn->Connected());
    EXPECT_THROW(conn->Scalar("SELECT 1"), DbError);
    EXPECT_EQ(lost, 2) << "each statement asks again";

    conn->SetParam("Port", port); // the server is back
    EXPECT_EQ(conn->Scalar("SELECT 1").toInt(), 1);
    EXPECT_EQ(lost, 3);
    EXPECT_EQ(conn->Scalar("SELECT @@autocommit").toInt(), 0) << "a new session with its settings";

    // A deliberate disconnect stays disconnected.
    conn->Disconnect();
    EXPECT_THROW(conn->Scalar("SELECT 1"), DbError);
    EXPECT_EQ(lost, 3);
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
