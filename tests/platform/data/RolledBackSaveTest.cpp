// A save whose transaction is undone after its posts (rolled back, its
// commit refused, its session lost): the rows show what is stored, a read
// again that fails keeps them open, and the record edited again with what
// was typed sends only this operator's changes.
#include "Connection.h"
#include "PonteCortada.h"
#include "Query.h"
#include "SavedEdit.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::KillSession;
using testsupport::TestDatabase;

namespace
{

struct RolledBackSave : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();
    std::unique_ptr<Connection> other = db.Connect();
    Query q;

    void SetUp() override
    {
        conn->Exec("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(30), obs VARCHAR(30)) "
                   "ENGINE=InnoDB");
        conn->Exec("INSERT INTO t VALUES (1, 'um', 'a'), (2, 'dois', 'b')");
        conn->Commit();
        q.SetConnection(conn.get());
        q.SetSQLText("SELECT * FROM t ORDER BY id");
        q.Open();
    }
    // The rows in memory, as "id:nome:obs".
    QStringList Rows()
    {
        QStringList s;
        for (int r = 0; r < q.DisplayRowCount(); ++r)
            s << QStringLiteral("%1:%2:%3")
                     .arg(q.ValueAt(r, 0).toString(), q.ValueAt(r, 1).toString(), q.ValueAt(r, 2).toString());
        return s;
    }
    QStringList Stored()
    {
        QStringList s;
        const data::Rows rows = db.Connect()->Query("SELECT id, nome, obs FROM t ORDER BY id");
        for (const auto &r : rows.Data)
            s << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return s;
    }
    void Post(int id, const char *nome)
    {
        ASSERT_TRUE(q.Locate("id", id));
        q.Edit();
        q.FieldByName("nome")->SetAsString(nome);
        q.Post();
    }
};

} // namespace

// Rolled back, refused at commit or lost with the session: whatever the posts
// and deletes wrote into the rows is taken back; a commit keeps them.
TEST_F(RolledBackSave, AnUndoneTransactionTakesItsPostsBackFromTheRows)
{
    const QStringList lidas = Rows();
    const std::pair<const char *, std::function<void()>> fins[] = {
        {"rolled back", [&] { conn->Rollback(); }},
        {"session lost before the commit",
         [&] {
             KillSession(conn->ThreadId());
             EXPECT_THROW(conn->Commit(), DbError);
             conn->Rollback();
         }},
    };
    for (const auto &[fim, fazer] : fins) {
        SCOPED_TRACE(fim);
        Post(1, "UM NOVO");
        q.Append();
        q.FieldByName("nome")->SetAsString("tres");
        q.Post();
        ASSERT_TRUE(q.Locate("id", 2));
        q.Delete();
        ASSERT_TRUE(q.Locate("id", 1));
        fazer();
        EXPECT_EQ(Rows(), lidas);
        EXPECT_EQ(Stored(), lidas);
        EXPECT_EQ(q.FieldByName("id")->AsInteger(), 1) << "still on the edited row";
    }

    Post(1, "GRAVADO");
    conn->Commit();
    conn->Rollback();
    EXPECT_EQ(Rows(), Stored());
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "GRAVADO");
}

// A read again that the server does not answer leaves the rows as they were,
// open, on the same record.
TEST_F(RolledBackSave, AReadAgainThatFailsKeepsTheRowsOpen)
{
    ASSERT_TRUE(q.Locate("id", 2));
    conn->SetAutoReconnect(false);
    KillSession(conn->ThreadId());
    EXPECT_THROW(q.Refresh(), DbError);
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "dois");
    conn->SetAutoReconnect(true);
    other->Exec("UPDATE t SET nome = 'DOIS' WHERE id = 2");
    other->Commit();
    q.Refresh();
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "DOIS");
}

// After the commit failed, the record is back in edit with what was typed,
// over the row as stored now: another workstation's change stays, a field
// both changed is named and keeps this operator's value, and the next save
// stores it. Without a session (not asked for again) the rows stay as read
// and the next save still writes only what this operator changed.
TEST_F(RolledBackSave, TheRecordIsBackWithWhatWasTypedOverTheStoredRow)
{
    for (const bool reconectado : {true, false}) {
        SCOPED_TRACE(reconectado ? "reconnected" : "still without a session");
        other->Exec("UPDATE t SET nome = 'um', obs = 'a' WHERE id = 1");
        other->Commit();
        q.Refresh();
        ASSERT_TRUE(q.Locate("id", 1));
        q.Edit();
        q.FieldByName("nome")->SetAsString("MEU");
        SavedEdit digitado(q);
        other->Exec("UPDATE t SET nome = 'OUTRO', obs = 'DELA' WHERE id = 1");
        other->Commit();
        q.Post();
        conn->SetAutoReconnect(reconectado);
        KillSession(conn->ThreadId());
        EXPECT_THROW(conn->Commit(), DbError);
        conn->Rollback();
        EXPECT_EQ(Stored().first(), "1:OUTRO:DELA") << "nothing of the save stored";
        ASSERT_TRUE(digitado.Restore());
        EXPECT_EQ(q.State(), DataSetState::Edit);
        EXPECT_EQ(q.FieldByName("nome")->AsString(), "MEU");
        EXPECT_EQ(q.FieldByName("obs")->AsString(), reconectado ? "DELA" : "a");
        EXPECT_EQ(digitado.BothChanged(), reconectado ? QStringList{"nome"} : QStringList{});
        conn->SetAutoReconnect(true);
        conn->Connect();
        other->Exec("UPDATE t SET obs = 'DELA2' WHERE id = 1");
        other->Commit();
        q.Post();
        conn->Commit();
        EXPECT_EQ(Stored().first(), "1:MEU:DELA2") << "only this operator's change written";
    }
}

// A new record refused at commit is a new record again, without the key it
// was given, and is stored once at the next save.
TEST_F(RolledBackSave, ANewRecordIsNewAgainAndStoredOnce)
{
    q.Append();
    q.FieldByName("nome")->SetAsString("novo");
    SavedEdit digitado(q);
    q.Post();
    KillSession(conn->ThreadId());
    EXPECT_THROW(conn->Commit(), DbError);
    conn->Rollback();
    ASSERT_TRUE(digitado.Restore());
    EXPECT_EQ(q.State(), DataSetState::Insert);
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "novo");
    EXPECT_EQ(q.RecordCount(), 2);
    q.Post();
    conn->Commit();
    EXPECT_EQ(db.Connect()->Scalar("SELECT COUNT(*) FROM t WHERE nome = 'novo'").toInt(), 1);
}

// A statement the server commits by itself stores the posts before it, also
// when it is refused once the server committed them: a later rollback leaves
// them in the rows. One that commits nothing (a temporary table) leaves them
// to the rollback.
TEST_F(RolledBackSave, AStatementThatCommitsByItselfKeepsThePostsBeforeIt)
{
    struct Caso {
        const char *Nome;
        const char *Sql;
        bool Recusado, Grava;
    };
    const Caso casos[] = {
        {"a table created", "CREATE TABLE IF NOT EXISTS u (id INT PRIMARY KEY) ENGINE=InnoDB", false, true},
        {"a table that exists already", "CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB", true, true},
        {"a temporary table", "CREATE TEMPORARY TABLE IF NOT EXISTS v (id INT) ENGINE=InnoDB", false, false},
        {"a statement the server cannot read", "CREATE TABLE (", true, false},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const QString nome = QStringLiteral("NOME %1").arg(++n);
        Post(1, nome.toUtf8().constData());
        const QStringList postadas = Rows();
        if (caso.Recusado)
            EXPECT_THROW(conn->Exec(caso.Sql), DbError);
        else
            conn->Exec(caso.Sql);
        EXPECT_EQ(conn->InTransaction(), !caso.Grava);
        const QStringList guardadas = Stored();
        conn->Rollback();
        EXPECT_EQ(Stored(), caso.Grava ? postadas : guardadas);
        EXPECT_EQ(Rows(), Stored()) << "the rows show what is stored";
    }
}

// An edit whose commit's answer was lost with the session: once reconnected
// the connection reads the row back and tells a stored edit (the commit
// succeeds) from one the server never got (it fails, and the record is back
// in edit for the next save), also when only the case of a text changed,
// which the column's collation does not tell apart.
TEST_F(RolledBackSave, AnEditWhoseCommitLostItsAnswerIsFoundOutExactly)
{
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        const bool gravou = corte == Corte::DepoisDaResposta;
        SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
        Connection c;
        db.Configure(c);
        ponte.Apontar(c);
        c.Connect();
        q.Close();
        q.SetConnection(&c);
        q.Open();
        ASSERT_TRUE(q.Locate("id", 1));
        q.Edit();
        q.FieldByName("nome")->SetAsString("UM");
        SavedEdit digitado(q);
        q.Post();
        digitado.Posted();
        ponte.CortarNoCommit(corte);
        if (gravou) {
            EXPECT_NO_THROW(c.Commit(digitado.StoredCheck(), &q));
        } else {
            EXPECT_THROW(c.Commit(digitado.StoredCheck(), &q), DbError);
            EXPECT_EQ(Stored().first(), "1:um:a");
            EXPECT_EQ(Rows(), Stored()) << "the rows show what is stored";
            ASSERT_TRUE(digitado.Restore());
            EXPECT_EQ(q.State(), DataSetState::Edit);
            q.Post();
            c.Commit();
        }
        EXPECT_FALSE(c.CommitUnknown(&q));
        EXPECT_EQ(Stored().first(), "1:UM:a");
        EXPECT_EQ(Rows(), Stored());
        q.Close();
        q.SetConnection(conn.get());
        other->Exec("UPDATE t SET nome = 'um' WHERE id = 1");
        other->Commit();
    }
    EXPECT_EQ(ponte.Cortes(), 2);
}
