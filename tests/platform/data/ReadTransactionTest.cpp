// A read leaves nothing held once its rows are read: another session's
// structure change goes through while this one sits idle. A read inside an
// action that wrote or locked rows leaves that action's transaction whole.
#include "Connection.h"
#include "PendingWrites.h"
#include "Query.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::TestDatabase;

namespace
{

struct ReadTransaction : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();
    std::unique_ptr<Connection> outra = db.Connect();

    void SetUp() override
    {
        conn->Exec("CREATE TABLE t (id INT PRIMARY KEY, v INT) ENGINE=InnoDB");
        conn->Exec("INSERT INTO t VALUES (1, 10), (2, 20)");
        conn->Commit();
        // A structure change gives up at once on a table another session holds.
        outra->Exec("SET SESSION lock_wait_timeout = 1");
    }
    // Another session adds a column and drops it again; false when it had to
    // give up waiting for this session's hold on the table.
    bool AlteraEstrutura()
    {
        try {
            outra->Exec("ALTER TABLE t ADD COLUMN extra INT NULL");
            outra->Exec("ALTER TABLE t DROP COLUMN extra");
            outra->Commit();
            return true;
        } catch (const DbError &e) {
            EXPECT_EQ(e.Code(), errors::LockWaitTimeout) << e.Message().toStdString();
            outra->Rollback();
            return false;
        }
    }
    int Linhas() { return db.Connect()->Scalar("SELECT COUNT(*) FROM t").toInt(); }
};

TEST_F(ReadTransaction, AFinishedReadHoldsNothingUnlessItsActionWroteOrLocked)
{
    struct Caso {
        const char *nome;
        std::function<void(Connection &)> acao;
        bool livre; // the other session's structure change goes through
    };
    const std::vector<Caso> casos = {
        {"buffered read", [](Connection &c) { c.Query("SELECT * FROM t"); }, true},
        {"streamed read", [](Connection &c) { c.ReadRows("SELECT * FROM t ORDER BY id"); }, true},
        {"one value", [](Connection &c) { c.Scalar("SELECT MAX(v) FROM t"); }, true},
        {"read through Exec", [](Connection &c) { c.Exec("SELECT COUNT(*) FROM t"); }, true},
        {"result held and then freed",
         [](Connection &c) {
             Result r = c.OpenResult("SELECT id FROM t", true);
             while (r.Next()) {
             }
         },
         true},
        {"dataset opened",
         [](Connection &c) {
             Query q;
             q.SetConnection(&c);
             q.SetSQL({"SELECT * FROM t"});
             q.Open();
         },
         true},
        {"searched text that reads as a lock",
         [](Connection &c) { c.Query("SELECT * FROM t WHERE `v` > 0 AND 'a FOR UPDATE' <> ''"); }, true},
        {"read after a write",
         [](Connection &c) {
             c.Exec("UPDATE t SET v = v + 1 WHERE id = 1");
             c.Query("SELECT * FROM t");
         },
         false},
        {"locking read", [](Connection &c) { c.Query("SELECT v FROM t WHERE id = 1 FOR UPDATE"); }, false},
        {"shared locking read", [](Connection &c) { c.Query("SELECT v FROM t WHERE id = 1\nLOCK IN SHARE MODE"); },
         false},
        {"plain read after a locking read",
         [](Connection &c) {
             c.Query("select v from t where id = 2 for update");
             c.Query("SELECT * FROM t");
         },
         false},
        {"read refused by the server", [](Connection &c) { EXPECT_THROW(c.Query("SELECT nada FROM t"), DbError); },
         true},
        {"streamed read refused", [](Connection &c) { EXPECT_THROW(c.ReadRows("SELECT nada FROM t"), DbError); }, true},
        {"read through Exec refused", [](Connection &c) { EXPECT_THROW(c.Exec("SELECT nada FROM t"), DbError); }, true},
        {"dataset that fails to open",
         [](Connection &c) {
             Query q;
             q.SetConnection(&c);
             q.SetSQL({"SELECT nada FROM t"});
             EXPECT_THROW(q.Open(), DbError);
         },
         true},
        {"write refused as the action's first",
         [](Connection &c) { EXPECT_THROW(c.Exec("INSERT INTO t VALUES (1, 11)"), DbError); }, true},
        {"read refused after a write",
         [](Connection &c) {
             c.Exec("UPDATE t SET v = v + 1 WHERE id = 1");
             EXPECT_THROW(c.Query("SELECT nada FROM t"), DbError);
         },
         false},
        {"read refused after a locking read",
         [](Connection &c) {
             c.Query("SELECT v FROM t WHERE id = 1 FOR UPDATE");
             EXPECT_THROW(c.Query("SELECT nada FROM t"), DbError);
         },
         false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.acao(*conn);
        EXPECT_EQ(AlteraEstrutura(), caso.livre);
        conn->Rollback();
    }
    EXPECT_EQ(db.Connect()->Scalar("SELECT SUM(v) FROM t").toInt(), 30) << "every write was rolled back";
}

// A statement the server commits by itself (a structure change, a table
// lock) commits what the action had written: nothing is pending after it, the
// reads that follow end their own transactions, and the watch over waits
// sees nothing. A temporary table commits nothing: the write stays pending.
// A locking read is pending for the watch as a write is.
TEST_F(ReadTransaction, AStatementThatCommitsByItselfLeavesNothingPending)
{
    struct Caso {
        const char *nome;
        std::vector<const char *> comandos;
        bool pendente; // the action's write is still pending after them
    };
    const std::vector<Caso> casos = {
        {"table created", {"CREATE TABLE u (id INT) ENGINE=InnoDB", "DROP TABLE u"}, false},
        {"column added", {"ALTER TABLE t ADD COLUMN w INT NULL", "ALTER TABLE t DROP COLUMN w"}, false},
        {"table emptied", {"CREATE TABLE u (id INT) ENGINE=InnoDB", "TRUNCATE TABLE u", "DROP TABLE u"}, false},
        {"table renamed", {"CREATE TABLE u (id INT) ENGINE=InnoDB", "RENAME TABLE u TO u2", "DROP TABLE u2"}, false},
        {"tables locked and unlocked", {"LOCK TABLES t READ", "UNLOCK TABLES"}, false},
        {"temporary table", {"CREATE TEMPORARY TABLE u (id INT) ENGINE=InnoDB", "DROP TEMPORARY TABLE u"}, true},
        {"unlock without a lock", {"UNLOCK TABLES"}, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        conn->Exec("UPDATE t SET v = 11 WHERE id = 1");
        for (const char *comando : caso.comandos)
            conn->Exec(comando);
        EXPECT_EQ(conn->InTransaction(), caso.pendente);
        EXPECT_EQ(Pending(*conn).Count > 0, caso.pendente);
        conn->Query("SELECT * FROM t");
        EXPECT_EQ(AlteraEstrutura(), !caso.pendente);
        conn->Rollback();
        auto outraSessao = db.Connect();
        EXPECT_EQ(outraSessao->Scalar("SELECT v FROM t WHERE id = 1").toInt(), caso.pendente ? 10 : 11)
            << "committed with the statement, or rolled back";
        outraSessao->Exec("UPDATE t SET v = 10 WHERE id = 1");
        outraSessao->Commit();
    }

    const QString trava = QStringLiteral("SELECT v FROM t WHERE id = 2 FOR UPDATE");
    conn->Query(trava);
    const PendingWrites p = Pending(*conn);
    EXPECT_EQ(p.Count, 1);
    EXPECT_EQ(p.First, trava);
    conn->Exec("UPDATE t SET v = 21 WHERE id = 2");
    EXPECT_EQ(Pending(*conn).First, trava) << "the lock began what is pending";
    EXPECT_EQ(Pending(*conn).Count, 2);
    EXPECT_EQ(Pending(*conn).Serial, p.Serial);
    conn->Rollback();
    EXPECT_EQ(Pending(*conn).Count, 0);
}

// A save that reads between its writes (a look-up, a refreshed detail) still
// rolls back whole: no read committed any of it.
TEST_F(ReadTransaction, ReadsInsideASaveLeaveItsWritesPending)
{
    {
        Transaction t(*conn);
        conn->Exec("INSERT INTO t VALUES (3, 30)");
        conn->Query("SELECT * FROM t");
        conn->ReadRows("SELECT * FROM t");
        Query q;
        q.SetConnection(conn.get());
        q.SetSQL({"SELECT * FROM t"});
        q.Open();
        conn->Exec("INSERT INTO t VALUES (4, 40)");
        conn->Scalar("SELECT COUNT(*) FROM t");
        EXPECT_TRUE(conn->InTransaction());
        EXPECT_EQ(Linhas(), 2) << "nothing of the save is visible before its commit";
    } // left without committing
    EXPECT_EQ(Linhas(), 2);
    EXPECT_TRUE(AlteraEstrutura());
}

} // namespace
