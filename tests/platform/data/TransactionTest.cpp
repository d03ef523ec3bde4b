// The transaction guard: what a save wrote is kept only when it commits; an
// error, an early return or a session killed under it leaves nothing pending
// for whatever commits next on that connection.
#include "Transaction.h"
#include "Connection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::KillSession;
using testsupport::TestDatabase;

namespace
{

struct TransactionGuard : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();

    void SetUp() override
    {
        conn->Exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
        conn->Commit();
    }
    int Count() { return db.Connect()->Scalar("SELECT COUNT(*) FROM t").toInt(); }
};

TEST_F(TransactionGuard, KeepsOnlyWhatCommitted)
{
    {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (1)");
        t.Commit();
    }
    try {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (2)");
        conn->Exec("INSERT INTO t VALUES (1)"); // a key taken: the save fails halfway
        t.Commit();
        FAIL() << "the duplicate key must fail";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), errors::DupEntry);
    }
    EXPECT_FALSE(conn->InTransaction()) << "nothing of the failed save left pending";
    conn->Commit(); // the next save's commit does not carry row 2 along
    EXPECT_EQ(Count(), 1);
    {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (3)");
    } // left without committing (an early return)
    conn->Commit();
    EXPECT_EQ(Count(), 1);
    Transaction nada(nullptr); // a form without a query: does nothing
    nada.Commit();
}

TEST_F(TransactionGuard, SessionKilledBeforeTheCommitLosesTheWholeSave)
{
    try {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (1)");
        KillSession(conn->ThreadId());
        conn->Exec("INSERT INTO t VALUES (2)");
        t.Commit();
        FAIL() << "a lost transaction must not be reported as saved";
    } catch (const DbError &) {
    }
    // The guard ended the lost transaction: the next save writes and commits.
    {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (3)");
        t.Commit();
    }
    EXPECT_EQ(Count(), 1);
}

} // namespace
