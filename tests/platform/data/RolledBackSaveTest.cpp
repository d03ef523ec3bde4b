// A save whose transaction is undone after its posts (rolled back, its
// commit refused, its session lost): the rows show what is stored, a read
// again that fails keeps them open, and the record edited again with what
// was typed sends only this operator's changes.
#include "Connection.h"
#include "DataSource.h"
#include "PonteCortada.h"
#include "Query.h"
#include "SavedEdit.h"
#include "TabelaT.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::KillSession;

namespace
{

struct RolledBackSave : TabelaT {
    void SetUp() override
    {
        CriarT("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(30), obs VARCHAR(30)) ENGINE=InnoDB",
               "INSERT INTO t VALUES (1, 'um', 'a'), (2, 'dois', 'b')");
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
    // c through the bridge, and the rows read on it.
    void PelaPonte(Connection &c, const testsupport::PonteCortada &ponte)
    {
        db.Configure(c);
        ponte.Apontar(c);
        c.Connect();
        q.Close();
        q.SetConnection(&c);
        q.Open();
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
// stores it. Without a session (not asked for again) the rows stay as read:
// the next save meets the other's change of the same field and is refused,
// and the one after it, over the row read again, writes only what this
// operator changed.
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
        q.Post();
        conn->SetAutoReconnect(reconectado);
        KillSession(conn->ThreadId());
        // The other workstation stores the row once this save's session is gone.
        other->Exec("UPDATE t SET nome = 'OUTRO', obs = 'DELA' WHERE id = 1");
        other->Commit();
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
        if (!reconectado) {
            SavedEdit outraVez(q);
            EXPECT_THROW(q.Post(), EditConflict);
            conn->Rollback();
            ASSERT_TRUE(outraVez.Restore());
            EXPECT_EQ(outraVez.BothChanged(), QStringList{"nome"});
            EXPECT_EQ(q.FieldByName("nome")->AsString(), "MEU");
            EXPECT_EQ(q.FieldByName("obs")->AsString(), "DELA2");
        }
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

// A save whose commit's answer was lost with the session: once reconnected
// the connection looks up the mark the transaction wrote and tells a stored
// save (the commit succeeds) from one the server never got (it fails, and
// the record is back in edit for the next save), whatever the transaction
// wrote: an edit of a text's case alone, which the column's collation does
// not tell apart, or a row under a record that did not change at all.
TEST_F(RolledBackSave, ASaveWhoseCommitLostItsAnswerIsFoundOutByItsMark)
{
    conn->Exec("CREATE TABLE marcas_gravacao (marca VARCHAR(32) NOT NULL PRIMARY KEY, momento DATETIME NOT NULL) "
               "ENGINE=InnoDB");
    conn->Exec("CREATE TABLE nota (id INT AUTO_INCREMENT PRIMARY KEY, texto VARCHAR(30)) ENGINE=InnoDB");
    using Corte = testsupport::PonteCortada::Corte;
    testsupport::PonteCortada ponte;
    ASSERT_GT(ponte.Porta(), 0);
    int n = 0;
    for (const bool soNota : {false, true})
        for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
            const bool gravou = corte == Corte::DepoisDaResposta;
            SCOPED_TRACE(gravou ? "stored, the answer lost" : "never got by the server");
            SCOPED_TRACE(soNota ? "a note under an unchanged record" : "an edit of the case alone");
            const QString nota = QStringLiteral("nota %1").arg(++n);
            const auto notas = [&] {
                return db.Connect()->Scalar(QStringLiteral("SELECT COUNT(*) FROM nota WHERE texto = '%1'").arg(nota));
            };
            Connection c;
            PelaPonte(c, ponte);
            ASSERT_TRUE(q.Locate("id", 1));
            q.Edit();
            if (!soNota)
                q.FieldByName("nome")->SetAsString("UM");
            SavedEdit digitado(q);
            q.Post();
            c.Exec(QStringLiteral("INSERT INTO nota (texto) VALUES ('%1')").arg(nota));
            ponte.CortarNoCommit(corte);
            if (gravou) {
                EXPECT_NO_THROW(c.Commit(&q));
            } else {
                EXPECT_THROW(c.Commit(&q), DbError);
                c.Rollback();
                EXPECT_EQ(Stored().first(), "1:um:a");
                EXPECT_EQ(notas().toInt(), 0);
                EXPECT_EQ(Rows(), Stored()) << "the rows show what is stored";
                ASSERT_TRUE(digitado.Restore());
                EXPECT_EQ(q.State(), DataSetState::Edit);
                q.Post();
                c.Exec(QStringLiteral("INSERT INTO nota (texto) VALUES ('%1')").arg(nota));
                c.Commit();
            }
            EXPECT_FALSE(c.CommitUnknown(&q));
            EXPECT_EQ(Stored().first(), soNota ? "1:um:a" : "1:UM:a");
            EXPECT_EQ(notas().toInt(), 1);
            EXPECT_EQ(Rows(), Stored());
            q.Close();
            q.SetConnection(conn.get());
            other->Exec("UPDATE t SET nome = 'um' WHERE id = 1");
            other->Commit();
        }
    EXPECT_EQ(ponte.Cortes(), 4);
}

// With no session to ask on, the outcome stays unknown for the action that
// committed, and for it alone: another action's commits never consult it,
// and once the server answers that action learns exactly what became of it.
// A commit that wrote nothing writes no mark.
TEST_F(RolledBackSave, AnUnknownCommitBelongsToItsActionAlone)
{
    conn->Exec("CREATE TABLE marcas_gravacao (marca VARCHAR(32) NOT NULL PRIMARY KEY, momento DATETIME NOT NULL) "
               "ENGINE=InnoDB");
    using Corte = testsupport::PonteCortada::Corte;
    using Outcome = Connection::CommitOutcome;
    testsupport::PonteCortada ponte;
    Connection c;
    db.Configure(c);
    ponte.Apontar(c);
    c.Connect();
    const auto marcas = [&] { return db.Connect()->Scalar("SELECT COUNT(*) FROM marcas_gravacao").toInt(); };
    c.Scalar("SELECT COUNT(*) FROM t");
    c.Commit();
    EXPECT_EQ(marcas(), 0) << "a read commits no mark";
    QObject acao, outra;
    for (const Corte corte : {Corte::DepoisDaResposta, Corte::AntesDoServidor}) {
        SCOPED_TRACE(corte == Corte::DepoisDaResposta ? "stored, the answer lost" : "never got by the server");
        c.Exec("UPDATE t SET obs = CONCAT(obs, '+') WHERE id = 2");
        ponte.RecusarLigacoes(true);
        ponte.CortarNoCommit(corte);
        try {
            c.Commit(&acao);
            ADD_FAILURE() << "an unknown commit returned";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.Message().contains("não se sabe ainda se ela foi concluída")) << e.Message().toStdString();
        }
        EXPECT_TRUE(c.CommitUnknown(&acao));
        EXPECT_FALSE(c.CommitUnknown(&outra));
        EXPECT_THROW(c.FindOutCommit(&acao), DbError) << "still no server";
        EXPECT_TRUE(c.CommitUnknown(&acao));
        ponte.RecusarLigacoes(false);
        c.Rollback();
        // Another action's save goes on, stored once.
        c.Exec("UPDATE t SET nome = CONCAT(nome, '*') WHERE id = 1");
        c.Commit(&outra);
        EXPECT_TRUE(c.CommitUnknown(&acao));
        EXPECT_EQ(c.FindOutCommit(&outra), Outcome::NotStored) << "nothing kept for it";
        const bool gravou = corte == Corte::DepoisDaResposta;
        EXPECT_EQ(c.FindOutCommit(&acao), gravou ? Outcome::Stored : Outcome::NotStored);
        EXPECT_FALSE(c.CommitUnknown(&acao));
    }
    EXPECT_EQ(Stored(), (QStringList{"1:um**:a", "2:dois:b+"}));
    // A window closed forgets its own.
    c.Exec("UPDATE t SET obs = 'c' WHERE id = 2");
    ponte.RecusarLigacoes(true);
    ponte.CortarNoCommit(Corte::DepoisDaResposta);
    EXPECT_THROW(c.Commit(&acao), DbError);
    ponte.RecusarLigacoes(false);
    c.ForgetCommit(&acao);
    EXPECT_FALSE(c.CommitUnknown(&acao));
    EXPECT_EQ(marcas(), 4) << "one mark for each commit that wrote";
}

// A commit lost with the session says so, also when taking back the posts
// made a detail follow its master and read again (reconnecting) before the
// error was told: the error is the lost commit's, not the new session's.
TEST_F(RolledBackSave, ACommitLostSaysSoAfterADetailReadAgain)
{
    conn->Exec("CREATE TABLE d (id INT AUTO_INCREMENT PRIMARY KEY, idT INT) ENGINE=InnoDB");
    conn->Exec("INSERT INTO d (idT) VALUES (1), (2)");
    conn->Commit();
    testsupport::PonteCortada ponte;
    Connection c;
    PelaPonte(c, ponte);
    DataSource ds(&q);
    Query detalhe;
    detalhe.SetConnection(&c);
    detalhe.SetSQLText("SELECT * FROM d WHERE idT = :id ORDER BY id");
    detalhe.SetMasterSource(&ds);
    detalhe.Open();
    q.Append();
    q.FieldByName("nome")->SetAsString("novo");
    q.Post();
    EXPECT_EQ(detalhe.RecordCount(), 0);
    ponte.CortarNoCommit(testsupport::PonteCortada::Corte::AntesDoServidor);
    try {
        c.Commit();
        ADD_FAILURE() << "a lost commit returned";
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
        EXPECT_TRUE(e.Message().contains("perdida")) << e.Message().toStdString();
    }
    c.Rollback();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(detalhe.RecordCount(), 1) << "the detail follows the master's row";
    detalhe.Close();
    q.Close();
    q.SetConnection(conn.get());
}
