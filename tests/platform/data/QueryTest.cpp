#include "Query.h"
#include "Connection.h"
#include "DataSource.h"
#include "FieldLink.h"
#include "TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

using namespace data;
using testsupport::TestDatabase;

namespace
{

// A table whose keys the program hands out (like the catalogue's), plus a
// server-generated one, on a database of its own.
struct QueryFixture : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();
    qint64 nextId = 100;

    void SetUp() override
    {
        conn->Exec("CREATE TABLE setores (idSetor BIGINT NOT NULL PRIMARY KEY, nome VARCHAR(30) NOT NULL, "
                   "valor DECIMAL(12,2) NULL, dtCad DATE NULL, obs TEXT NULL, "
                   "dtHr TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP) ENGINE=InnoDB");
        conn->Exec(
            "CREATE TABLE notas (id INT AUTO_INCREMENT PRIMARY KEY, idSetor BIGINT NOT NULL, texto VARCHAR(200), "
            "FOREIGN KEY (idSetor) REFERENCES setores (idSetor)) ENGINE=InnoDB");
        conn->Exec("INSERT INTO setores (idSetor, nome, valor) VALUES (1, 'Fiscal', 10.50), (2, 'contábil', 0), (3, "
                   "'Pessoal', NULL)");
        conn->Commit();
    }

    // The nine-line form of the data module's queries.
    std::unique_ptr<Query> Setores()
    {
        auto q = std::make_unique<Query>();
        q->setObjectName("zqSetores");
        q->SetConnection(conn.get());
        q->SetSQL({"SELECT s.*", "", "FROM setores s", "", "", "", "ORDER BY s.idSetor", "", ""});
        q->BeforePost = [this](DataSet &ds) {
            Field *id = ds.FieldByName("idSetor");
            if (ds.State() == DataSetState::Insert && (id->IsNull() || id->AsLargeInt() < 0))
                id->SetAsLargeInt(++nextId);
        };
        return q;
    }

    QVariant Db(const QString &sql) { return db.Connect()->Scalar(sql); }
};

TEST_F(QueryFixture, FieldsComeFromTheMetadata)
{
    auto q = Setores();
    q->Open();
    ASSERT_EQ(q->FieldCount(), 6);
    Field *id = q->FieldByName("IDSETOR");
    EXPECT_EQ(id->Index(), 0);
    EXPECT_TRUE(id->InKey());
    EXPECT_EQ(id->DataType(), FieldType::LargeInt);
    EXPECT_EQ(id->OriginTable(), "setores");
    Field *nome = q->FieldByName("nome");
    EXPECT_EQ(nome->Size(), 30);
    EXPECT_TRUE(nome->Required());
    EXPECT_FALSE(q->FieldByName("dtHr")->Required()); // has a default
    EXPECT_EQ(q->FieldByName("valor")->DataType(), FieldType::Bcd);
    EXPECT_EQ(q->FieldByName("obs")->DataType(), FieldType::Memo);
    EXPECT_EQ(q->Name(), "zqSetores");
    EXPECT_EQ(nome->Name(), "zqSetoresnome");
    EXPECT_EQ(q->UpdatingTable(), "setores");
    EXPECT_EQ(q->FindField("nada"), nullptr);
    EXPECT_THROW(q->FieldByName("nada"), DataError);

    // Typed access
    EXPECT_EQ(q->FieldByName("valor")->AsCurrency(), Currency::FromString("10.5"));
    EXPECT_EQ(q->FieldByName("valor")->AsString(), "10,5");
    EXPECT_TRUE(q->FieldByName("dtCad")->IsNull());
    EXPECT_EQ(q->FieldByName("dtCad")->AsDateTime().date(), QDate(1899, 12, 30));
    EXPECT_EQ(id->AsInteger(), 1);
    EXPECT_EQ(id->AsString(), "1");
    EXPECT_TRUE(q->FieldByName("dtHr")->AsDateTime().isValid());
}

TEST_F(QueryFixture, KeyFlagComesFromTheFirstOpenThatNamesTheTable)
{
    // A first read through a derived table carries no key flag; the plain read
    // after it does, and a post then finds its row by the key.
    auto q = Setores();
    q->AddField({"idSetor", FieldType::LargeInt});
    q->AddField({"nome", FieldType::String, 30});
    q->SetDefaultFieldsForUndeclared(false);
    q->SetSQL({"SELECT s.*", "", "FROM (SELECT * FROM setores) s", "", "", "", "ORDER BY s.idSetor", "", ""});
    q->Open();
    ASSERT_FALSE(q->FieldByName("idSetor")->InKey());
    q->Close();
    q->SetSQL({"SELECT s.*", "", "FROM setores s", "", "", "", "ORDER BY s.idSetor", "", ""});
    q->Open();
    EXPECT_TRUE(q->FieldByName("idSetor")->InKey());
    EXPECT_EQ(q->FieldByName("nome")->Size(), 30);
    q->Edit();
    q->FieldByName("nome")->SetAsString("Fiscal novo");
    q->Post();
    conn->Commit();
    EXPECT_EQ(Db("SELECT nome FROM setores WHERE idSetor = 1").toString(), "Fiscal novo");
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores WHERE nome = 'Fiscal novo'").toInt(), 1);
}

TEST_F(QueryFixture, KeyFromTheTableWhenTheAnswerCarriesNoFlag)
{
    // Ordered by a joined table's column, the server reads through a temporary
    // table: the columns still name their table but carry no key nor
    // auto-increment flag, from the first open on. Updates and deletes still
    // find their row by the key and an insert takes the server's number,
    // with declared fields and with default ones.
    conn->Exec("INSERT INTO notas (idSetor, texto) VALUES (1, 'primeira'), (2, 'segunda')");
    conn->Commit();
    for (const bool declarados : {true, false}) {
        SCOPED_TRACE(declarados ? "declared fields" : "default fields");
        auto q = std::make_unique<Query>();
        q->SetConnection(conn.get());
        if (declarados) {
            q->AddField({"id", FieldType::Integer});
            q->AddField({"idSetor", FieldType::LargeInt});
            q->AddField({"texto", FieldType::String, 200});
            q->SetDefaultFieldsForUndeclared(false);
        }
        q->SetSQL({"SELECT n.*", "", "FROM notas n", "LEFT JOIN setores s ON s.idSetor = n.idSetor", "", "",
                   "ORDER BY s.nome", "", ""});
        q->Open();
        ASSERT_EQ(q->RecordCount(), 2);
        EXPECT_TRUE(q->FieldByName("id")->InKey());
        EXPECT_FALSE(q->FieldByName("idSetor")->InKey());
        ASSERT_TRUE(q->Locate("texto", "segunda"));
        const qint64 segunda = q->FieldByName("id")->AsLargeInt();
        q->Edit();
        q->FieldByName("texto")->SetAsString("segunda editada");
        q->Post();
        q->Append();
        q->FieldByName("idSetor")->SetAsLargeInt(3);
        q->FieldByName("texto")->SetAsString("nova");
        q->Post();
        conn->Commit();
        const qint64 nova = q->FieldByName("id")->AsLargeInt();
        EXPECT_EQ(Db(QStringLiteral("SELECT id FROM notas WHERE texto = 'nova'")).toLongLong(), nova);
        EXPECT_EQ(Db(QStringLiteral("SELECT texto FROM notas WHERE id = %1").arg(segunda)).toString(),
                  "segunda editada");
        EXPECT_EQ(Db("SELECT COUNT(*) FROM notas WHERE texto = 'segunda editada'").toInt(), 1);
        q->Delete();
        conn->Commit();
        EXPECT_EQ(Db("SELECT COUNT(*) FROM notas WHERE texto = 'nova'").toInt(), 0);
        EXPECT_EQ(Db("SELECT COUNT(*) FROM notas").toInt(), 2);
        conn->Exec(QStringLiteral("UPDATE notas SET texto = 'segunda' WHERE id = %1").arg(segunda));
        conn->Commit();
    }
}

TEST_F(QueryFixture, NavigationBookmarksLocateAndSort)
{
    auto q = Setores();
    int scrolls = 0;
    q->AfterScroll = [&](DataSet &) { ++scrolls; };
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_TRUE(q->Bof());
    QStringList names;
    for (q->First(); !q->Eof(); q->Next())
        names << q->FieldByName("nome")->AsString();
    EXPECT_EQ(names, QStringList({"Fiscal", "contábil", "Pessoal"}));
    EXPECT_EQ(q->RecNo(), 3);
    q->Prior();
    EXPECT_EQ(q->RecNo(), 2);
    const Bookmark b = q->GetBookmark();
    q->First();
    q->GotoBookmark(b);
    EXPECT_EQ(q->FieldByName("idSetor")->AsInteger(), 2);
    EXPECT_GT(scrolls, 3);

    EXPECT_FALSE(q->Locate("nome", "CONTÁBIL"));
    EXPECT_TRUE(q->Locate("nome", "CONTÁBIL", CaseInsensitive));
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_TRUE(q->Locate("nome", "Pes", PartialKey));
    EXPECT_EQ(q->FieldByName("idSetor")->AsInteger(), 3);
    EXPECT_TRUE(q->Locate("idSetor", "1"));
    EXPECT_TRUE(q->Locate("idSetor;nome", QVariantList{2, "contábil"}));
    EXPECT_TRUE(q->Locate("valor", QVariant()));
    EXPECT_EQ(q->FieldByName("idSetor")->AsInteger(), 3);
    EXPECT_EQ(q->Lookup("idSetor", 1, "nome").toString(), "Fiscal");

    // The grid's column sort: ascending, then ":D"; the current record stays current.
    q->Locate("idSetor", 1);
    q->SetIndexFieldNames("nome:D");
    EXPECT_EQ(q->FieldByName("idSetor")->AsInteger(), 1);
    q->First();
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "Pessoal");
    q->SetIndexFieldNames("valor");
    q->First();
    EXPECT_TRUE(q->FieldByName("valor")->IsNull()); // NULL first
    q->Next();
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "contábil");
    q->Close();
    EXPECT_THROW(q->Next(), ClosedDataSetError); // forms ignore errors about closed datasets
}

TEST_F(QueryFixture, AppendEditDeleteWriteTheBaseTableByKey)
{
    auto q = Setores();
    int afterPost = 0;
    q->AfterPost = [&](DataSet &) { ++afterPost; };
    q->Open();

    q->Append();
    EXPECT_EQ(q->State(), DataSetState::Insert);
    q->FieldByName("nome")->SetAsString("Novo");
    q->FieldByName("valor")->SetAsString("1.234,56");
    q->FieldByName("dtCad")->SetAsString("05/03/2024");
    q->Post();
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_EQ(q->FieldByName("idSetor")->AsLargeInt(), 101);
    EXPECT_TRUE(q->FieldByName("dtHr")->AsDateTime().isValid()); // read back from the server
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores").toInt(), 3) << "nothing is committed by a post";
    conn->Commit();
    EXPECT_EQ(Db("SELECT valor FROM setores WHERE idSetor = 101").toString(), "1234.56");
    EXPECT_EQ(Db("SELECT dtCad FROM setores WHERE idSetor = 101").toDate(), QDate(2024, 3, 5));

    // An UPDATE changes only the assigned columns: another station's change to
    // a column this one did not touch survives.
    ASSERT_TRUE(q->Locate("idSetor", 1));
    auto other = db.Connect();
    other->Exec("UPDATE setores SET obs = 'da outra estação' WHERE idSetor = 1");
    other->Commit();
    q->Edit();
    EXPECT_EQ(q->FieldByName("nome")->OldValue().toString(), "Fiscal");
    q->FieldByName("nome")->SetAsString("Fiscal 2");
    EXPECT_TRUE(q->FieldByName("nome")->Modified());
    EXPECT_FALSE(q->FieldByName("valor")->Modified());
    q->Post();
    conn->Commit();
    EXPECT_EQ(Db("SELECT CONCAT(nome, '|', obs) FROM setores WHERE idSetor = 1").toString(),
              "Fiscal 2|da outra estação");
    EXPECT_EQ(q->FieldByName("obs")->AsString(), "da outra estação"); // the row was read back
    EXPECT_EQ(afterPost, 2);

    // Cancel drops the edit.
    q->Edit();
    q->FieldByName("nome")->SetAsString("Descartado");
    q->Cancel();
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "Fiscal 2");

    // Delete by key.
    ASSERT_TRUE(q->Locate("idSetor", 2));
    q->Delete();
    EXPECT_EQ(q->RecordCount(), 3);
    conn->Commit();
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores WHERE idSetor = 2").toInt(), 0);

    // A row another station deleted is reported, on update and on delete.
    ASSERT_TRUE(q->Locate("idSetor", 3));
    other->Exec("DELETE FROM setores WHERE idSetor = 3");
    other->Commit();
    q->Edit();
    q->FieldByName("nome")->SetAsString("x");
    EXPECT_THROW(q->Post(), DataError);
    EXPECT_EQ(q->State(), DataSetState::Edit) << "a refused post leaves the record in edit";
    q->Cancel();
    EXPECT_THROW(q->Delete(), DataError);
    EXPECT_EQ(q->RecordCount(), 3);
}

TEST_F(QueryFixture, ServerErrorsCarryTheirCodesAndPostErrorsCanRetry)
{
    auto q = Setores();
    q->Open();
    // The handler assigns a key that exists: "Duplicate entry" from the server.
    q->BeforePost = [](DataSet &ds) {
        if (ds.State() == DataSetState::Insert)
            ds.FieldByName("idSetor")->SetAsInteger(1);
    };
    q->Append();
    q->FieldByName("nome")->SetAsString("Dup");
    try {
        q->Post();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), 1062u);
        EXPECT_TRUE(e.Message().contains("Duplicate entry"));
    }
    EXPECT_EQ(q->State(), DataSetState::Insert);

    // The post-error handler gives a fresh key and retries.
    int calls = 0;
    q->OnPostError = [&](DataSet &ds, const std::exception &e, DataAction &action) {
        ++calls;
        if (QString::fromUtf8(e.what()).contains("Duplicate entry")) {
            ds.FieldByName("idSetor")->SetAsInteger(50 + calls);
            action = DataAction::Retry;
        }
    };
    q->Post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q->FieldByName("idSetor")->AsInteger(), 51);

    // Abort cancels silently.
    q->OnPostError = [](DataSet &, const std::exception &, DataAction &a) { a = DataAction::Abort; };
    q->Append();
    q->FieldByName("nome")->SetAsString("Dup");
    EXPECT_THROW(q->Post(), AbortError);

    // Values that do not fit are refused (strict mode), and a required field must have a value.
    q->Cancel();
    q->BeforePost = nullptr;
    q->OnPostError = nullptr;
    q->Append();
    q->FieldByName("idSetor")->SetAsInteger(70);
    EXPECT_THROW(q->Post(), DataError);
    q->FieldByName("nome")->SetAsString("ok");
    q->FieldByName("valor")->SetAsString("99999999999999");
    try {
        q->Post();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), 1264u); // out of range
    }
    EXPECT_THROW(q->FieldByName("dtCad")->SetAsString("31/02/2024"), DataError);
    try {
        q->FieldByName("dtCad")->SetAsString("31/02/2024");
    } catch (const DataError &e) {
        EXPECT_EQ(e.Message(), "'31/02/2024' is not a valid date");
    }
}

TEST_F(QueryFixture, EditOfAnEmptyResultInserts)
{
    auto q = Setores();
    q->SetSQLLine(5, "WHERE s.idSetor = :id");
    q->ParamByName("id")->SetAsInteger(9);
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    q->Edit();
    EXPECT_EQ(q->State(), DataSetState::Insert);
    q->FieldByName("idSetor")->SetAsInteger(9);
    q->FieldByName("nome")->SetAsString("Nove");
    q->Post();
    q->Close();
    q->Open();
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "Nove");
}

TEST_F(QueryFixture, TextsRoundTripThroughPostsAndParameters)
{
    const QStringList texts = {
        "'", "\\", "\\'", "\"", "%", "_", QString(QChar(0)) + "x", "ação ñ 日本 😀", "x\\' OR 1=1 -- ", ":id"};
    auto q = Setores();
    q->Open();
    for (const QString &t : texts) {
        q->Append();
        q->FieldByName("nome")->SetAsString(t);
        q->FieldByName("obs")->SetAsString(t);
        q->Post();
    }
    conn->Commit();
    auto r = Setores();
    r->SetSQLLine(5, "WHERE s.nome = :nome AND s.obs = :nome");
    for (const QString &t : texts) {
        r->Close();
        r->ParamByName("nome")->SetAsString(t);
        r->Open();
        ASSERT_EQ(r->RecordCount(), 1) << t.toStdString();
        EXPECT_EQ(r->FieldByName("obs")->AsString(), t);
    }
    // A filter built from typed text through the quoting routine matches nothing.
    r->SetSQLLine(5, "WHERE s.nome = " + conn->Quote("x\\' OR 1=1 -- ") + " AND s.idSetor < 100");
    r->Open();
    EXPECT_EQ(r->RecordCount(), 0);
    // Quotes and colons inside literals are not parameters.
    r->SetSQLLine(5, "WHERE s.nome <> ':x' AND s.nome <> 'a'':y' -- :z");
    EXPECT_TRUE(r->Params().empty());
}

TEST_F(QueryFixture, DetailFollowsTheMastersCurrentRecord)
{
    conn->Exec("INSERT INTO notas (idSetor, texto) VALUES (1, 'a'), (1, 'b'), (3, 'c')");
    auto master = Setores();
    DataSource ds(master.get());
    Query detail;
    detail.SetConnection(conn.get());
    detail.SetSQL({"SELECT n.*", "", "FROM notas n", "", "WHERE n.idSetor = :idSetor", "", "ORDER BY n.id", "", ""});
    detail.SetMasterSource(&ds);
    master->Open();
    detail.Open();
    EXPECT_EQ(detail.RecordCount(), 2);
    master->Next();
    EXPECT_EQ(detail.RecordCount(), 0);
    master->Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("texto")->AsString(), "c");

    // A detail kept by its index on the master's key, without parameters.
    Query porIndice;
    porIndice.SetConnection(conn.get());
    porIndice.SetSQL({"SELECT n.*", "", "FROM notas n", "", "", "", "ORDER BY n.id", "", ""});
    porIndice.SetMasterSource(&ds);
    porIndice.SetMasterFields("idSetor");
    porIndice.SetDetailFields("idSetor");
    porIndice.Open();
    EXPECT_EQ(porIndice.RecordCount(), 1);
    master->First();
    EXPECT_EQ(detail.RecordCount(), 2);
    EXPECT_EQ(porIndice.RecordCount(), 2);
    master->Last();

    // A server-generated key comes back after the insert.
    detail.Append();
    EXPECT_TRUE(detail.FieldByName("id")->AutoIncrement());
    detail.FieldByName("idSetor")->SetAsInteger(3);
    detail.FieldByName("texto")->SetAsString("d");
    detail.Post();
    // Read back: the server's step need not be 1 (a cluster node steps by the number of nodes).
    EXPECT_EQ(detail.FieldByName("id")->AsInteger(), conn->Scalar("SELECT id FROM notas WHERE texto = 'd'").toInt());
    EXPECT_GT(detail.FieldByName("id")->AsInteger(), 0);

    // A delete refused by a foreign key comes from the server with its code.
    try {
        master->Delete();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), 1451u);
    }
    EXPECT_EQ(master->RecordCount(), 3);
}

TEST_F(QueryFixture, PersistentAndCalculatedFields)
{
    auto q = Setores();
    FieldDef id{"idSetor", FieldType::LargeInt};
    id.DisplayLabel = "ID";
    q->AddField(id);
    FieldDef nome{"nome", FieldType::String, 30};
    nome.DisplayLabel = "Nome";
    nome.Required = true;
    q->AddField(nome);
    q->AddField({"NomeLongo", FieldType::String, 40, FieldKind::Calculated});
    q->SetDefaultFieldsForUndeclared(false);
    int calcs = 0;
    q->OnCalcFields = [&](DataSet &ds) {
        ++calcs;
        ds.FieldByName("NomeLongo")->SetAsString(ds.FieldByName("nome")->AsString() + "!");
    };
    q->Open();
    ASSERT_EQ(q->FieldCount(), 3);
    EXPECT_EQ(q->FieldAt(0)->DisplayLabel(), "ID");
    EXPECT_TRUE(q->FieldByName("idSetor")->InKey());
    EXPECT_EQ(q->FieldByName("NomeLongo")->AsString(), "Fiscal!");
    EXPECT_EQ(q->DisplayTextAt(2, 2), "Pessoal!");
    q->Edit();
    q->FieldByName("nome")->SetAsString("X");
    EXPECT_EQ(q->FieldByName("NomeLongo")->AsString(), "X!");
    q->Post();
    EXPECT_EQ(q->FieldByName("NomeLongo")->AsString(), "X!");
    EXPECT_GT(calcs, 0);
    q->Close();
    EXPECT_EQ(q->FieldCount(), 3) << "declared fields stay after close";
}

TEST_F(QueryFixture, LostSessionIsRestoredWithItsSettings)
{
    int lost = 0, restored = 0;
    QObject::connect(conn.get(), &Connection::ConnectionLost, [&] { ++lost; });
    QObject::connect(conn.get(), &Connection::ConnectionRestored, [&] { ++restored; });
    const auto before = conn->ThreadId();
    auto killer = db.Connect();
    killer->Exec(QString("KILL %1").arg(before));

    // A read is simply repeated on the new session.
    EXPECT_EQ(conn->Scalar("SELECT COUNT(*) FROM setores").toInt(), 3);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_NE(conn->ThreadId(), before);
    EXPECT_EQ(conn->Scalar("SELECT @@autocommit").toInt(), 0);
    EXPECT_TRUE(conn->Scalar("SELECT @@sql_mode").toString().contains("STRICT_TRANS_TABLES"));
    EXPECT_EQ(conn->Scalar("SELECT @@tx_isolation").toString(), "READ-COMMITTED");

    // A write pending when the session died is reported, never silently re-run.
    conn->Exec("UPDATE setores SET nome = 'perdido' WHERE idSetor = 1");
    killer->Exec(QString("KILL %1").arg(conn->ThreadId()));
    try {
        conn->Exec("UPDATE setores SET nome = 'outro' WHERE idSetor = 2");
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(Connection::IsConnectionLost(e.Code())) << e.Code();
        EXPECT_TRUE(e.Message().contains("desfeitas"));
    }
    EXPECT_TRUE(conn->Connected());
    EXPECT_EQ(Db("SELECT nome FROM setores WHERE idSetor = 1").toString(), "Fiscal");

    // A dataset opens on the restored session.
    auto q = Setores();
    killer->Exec(QString("KILL %1").arg(conn->ThreadId()));
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
}

// A query over another database's table posts into that table, never into
// the table of the same name in the session's own database.
TEST_F(QueryFixture, PostsGoWhereTheRowsCameFrom)
{
    TestDatabase outra("outra");
    auto other = outra.Connect();
    for (Connection *c : {conn.get(), other.get()}) {
        c->Exec("CREATE TABLE tabela (id INT PRIMARY KEY, nome VARCHAR(20)) ENGINE=InnoDB");
        c->Exec("INSERT INTO tabela VALUES (1, 'um'), (2, 'dois')");
        c->Commit();
    }
    Query q;
    q.SetConnection(conn.get());
    q.SetSQLText("SELECT * FROM `" + outra.Name() + "`.tabela ORDER BY id");
    q.Open();
    EXPECT_EQ(q.UpdatingTable(), "tabela");
    q.Edit();
    q.FieldByName("nome")->SetAsString("UM");
    q.Post();
    q.Append();
    q.FieldByName("id")->SetAsInteger(3);
    q.FieldByName("nome")->SetAsString("três");
    q.Post();
    q.Locate("id", 2);
    q.Delete();
    conn->Commit();

    auto names = [](Connection &c) {
        QStringList s;
        for (const QVariantList &r : c.Query("SELECT nome FROM tabela ORDER BY id").Data)
            s << r[0].toString();
        return s.join(',');
    };
    EXPECT_EQ(names(*other), "UM,três");
    EXPECT_EQ(names(*db.Connect()), "um,dois") << "the session's own table is untouched";
}

TEST_F(QueryFixture, RefreshStaysOnTheSameRecord)
{
    auto q = Setores();
    q->Open();
    q->Locate("idSetor", 3);
    auto other = db.Connect();
    other->Exec("INSERT INTO setores (idSetor, nome) VALUES (0, 'Primeiro')");
    other->Exec("UPDATE setores SET nome = 'Pessoal 2' WHERE idSetor = 3");
    other->Commit();
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "Pessoal 2");
    EXPECT_EQ(q->RecNo(), 4);
}

// A row read on its key joins the rows held though the query's filter no
// longer takes it, in the query's order, and becomes current; it can be
// edited and posted as any other. Nothing read adds nothing; a statement of
// other columns is refused.
TEST_F(QueryFixture, RowsReadOnAnotherConditionJoinTheRowsHeld)
{
    auto q = Setores();
    q->SetIndexFieldNames("idSetor");
    q->SetSQLLine(5, "WHERE s.valor IS NOT NULL");
    q->Open();
    ASSERT_EQ(q->RecordCount(), 2);
    auto linhas = [&q](const char *condicao) {
        QStringList sql = q->SQL();
        sql[5] = QString::fromLatin1(condicao);
        return sql.join('\n');
    };
    EXPECT_EQ(q->AddRows(linhas("WHERE s.idSetor = 3")), 1);
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "Pessoal");
    q->Edit();
    q->FieldByName("nome")->SetAsString("Pessoal 3");
    q->Post();
    conn->Commit();
    EXPECT_EQ(db.Connect()->Scalar("SELECT nome FROM setores WHERE idSetor = 3").toString(), "Pessoal 3");

    q->First();
    EXPECT_EQ(q->AddRows(linhas("WHERE s.idSetor = 99")), 0);
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_THROW(q->AddRows("SELECT idSetor FROM setores WHERE idSetor = 2"), DataError);
    EXPECT_EQ(q->RecordCount(), 3);
}

// A row read again by its key through the query's own statement gets what
// the statement joins and computes, and keeps its place; one the statement
// no longer returns, or one being edited, stays as it was; another
// statement reads it past the query's own filter.
TEST_F(QueryFixture, ARowReadAgainByItsKeyGetsItsJoinedColumns)
{
    conn->Exec("INSERT INTO notas (idSetor, texto) VALUES (1, 'primeira'), (1, 'segunda'), (2, 'outra')");
    conn->Commit();
    Query q;
    q.SetConnection(conn.get());
    const QStringList sql{"SELECT s.*",
                          ", (SELECT COUNT(*) FROM notas n WHERE n.idSetor = s.idSetor) AS notas",
                          "FROM setores s",
                          "",
                          "",
                          "WHERE s.nome <> 'Fora'",
                          "ORDER BY s.idSetor",
                          "",
                          ""};
    q.SetSQL(sql);
    q.Open();
    ASSERT_TRUE(q.Locate("idSetor", 2));
    const Bookmark dois = q.GetBookmark();
    q.Edit();
    q.FieldByName("nome")->SetAsString("Contabil");
    q.Post();
    conn->Exec("INSERT INTO notas (idSetor, texto) VALUES (2, 'nova')");
    conn->Commit();
    EXPECT_EQ(q.FieldByName("notas")->AsInteger(), 1) << "a post writes the table's own columns only";
    q.First();
    EXPECT_TRUE(q.RefreshRecord(dois));
    EXPECT_EQ(q.RecNo(), 1) << "reading a row again does not move the cursor";
    q.GotoBookmark(dois);
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.FieldByName("notas")->AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Contabil");

    // Out of the statement's filter: kept as it was, unless read past it.
    conn->Exec("UPDATE setores SET nome = 'Fora' WHERE idSetor = 2");
    conn->Exec("INSERT INTO notas (idSetor, texto) VALUES (2, 'mais')");
    conn->Commit();
    EXPECT_FALSE(q.RefreshRecord(dois));
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Contabil");
    QStringList semFiltro = sql;
    semFiltro[5].clear();
    EXPECT_TRUE(q.RefreshRecord(dois, semFiltro.join('\n')));
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Fora");
    EXPECT_EQ(q.FieldByName("notas")->AsInteger(), 3);
    conn->Exec("DELETE FROM notas WHERE idSetor = 2");
    conn->Exec("DELETE FROM setores WHERE idSetor = 2");
    conn->Commit();
    EXPECT_FALSE(q.RefreshRecord(dois, semFiltro.join('\n')));
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Fora");
    EXPECT_EQ(q.RecordCount(), 3) << "shown until the next open";

    q.First();
    q.Edit();
    q.FieldByName("nome")->SetAsString("Digitado");
    EXPECT_FALSE(q.RefreshRecord(q.GetBookmark())) << "the row being edited keeps what was typed";
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "Digitado");
    q.Cancel();
}

// A record with something typed into it is never thrown away (nor posted
// unchecked) by a close, a new filter or a refresh: each is refused in words
// and the typed values stay. Cancelled first, or with nothing typed, they go on.
TEST_F(QueryFixture, ATypedRecordIsNotClosedUnderItsWindow)
{
    auto q = Setores();
    const QStringList filtrado{"SELECT s.*", "", "FROM setores s", "", "", "WHERE s.idSetor > 1", "", "", ""};
    const struct {
        const char *acao;
        std::function<void(Query &)> fazer;
    } acoes[] = {{"Close", [](Query &d) { d.Close(); }},
                 {"SetSQL", [&](Query &d) { d.SetSQL(filtrado); }},
                 {"Refresh", [](Query &d) { d.Refresh(); }}};
    for (const bool novo : {true, false})
        for (const auto &acao : acoes) {
            SCOPED_TRACE(std::string(acao.acao) + (novo ? " insert" : " edit"));
            q->Open();
            novo ? q->Append() : q->Edit();
            EXPECT_FALSE(q->Modified()) << "nothing typed yet";
            q->FieldByName("nome")->SetAsString("Digitado");
            EXPECT_TRUE(q->Modified());
            try {
                acao.fazer(*q);
                ADD_FAILURE() << "not refused";
            } catch (const EditingDataSetError &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Outra janela está editando este registro. Salve ou cancele a "
                                                      "edição nela antes."));
            }
            EXPECT_TRUE(q->Editing());
            EXPECT_EQ(q->FieldByName("nome")->AsString(), "Digitado");
            q->Cancel();
            acao.fazer(*q);
            // Only opened for editing, nothing typed: nothing to lose.
            if (!q->Active())
                q->Open();
            q->Edit();
            acao.fazer(*q);
            q->Close();
            q->SetSQL({"SELECT s.*", "", "FROM setores s", "", "", "", "ORDER BY s.idSetor", "", ""});
        }
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores WHERE nome = 'Digitado'").toInt(), 0);

    // Typed into a control and not yet left: the control's text is typed work too.
    DataSource fonte(q.get());
    FieldLink controle;
    controle.SetDataSource(&fonte);
    controle.SetFieldName("nome");
    controle.ReadValue = [] { return QVariant(QStringLiteral("No controle")); };
    q->Open();
    ASSERT_TRUE(controle.Edit());
    EXPECT_THROW(q->Close(), EditingDataSetError);
    EXPECT_EQ(q->FieldByName("nome")->AsString(), "No controle") << "written into the record it stays in";
    q->Cancel();
    q->Close();
}

// Moving never ends an edit: every navigation on a record being edited or
// inserted, typed or not, is refused in words and leaves the record, its
// values and its place as they were, with nothing written. Posted or
// cancelled first, the same move goes.
TEST_F(QueryFixture, NavigationRefusesARecordInEdit)
{
    auto q = Setores();
    q->Open();
    const struct {
        const char *acao;
        std::function<void(Query &)> mover;
    } movimentos[] = {{"First", [](Query &d) { d.First(); }},
                      {"Last", [](Query &d) { d.Last(); }},
                      {"Next", [](Query &d) { d.Next(); }},
                      {"Prior", [](Query &d) { d.Prior(); }},
                      {"MoveBy", [](Query &d) { d.MoveBy(1); }},
                      {"SetRecNo", [](Query &d) { d.SetRecNo(3); }},
                      {"Locate", [](Query &d) { d.Locate("idSetor", 3); }},
                      {"GotoBookmark", [](Query &d) {
                           const Bookmark b = d.GetBookmark();
                           d.GotoBookmark(b);
                       }}};
    for (const bool novo : {false, true})
        for (const bool digitado : {false, true})
            for (const auto &m : movimentos) {
                SCOPED_TRACE(std::string(m.acao) + (novo ? " insert" : " edit") + (digitado ? " typed" : ""));
                q->SetRecNo(2);
                novo ? q->Insert() : q->Edit();
                if (digitado)
                    q->FieldByName("nome")->SetAsString("Digitado");
                EXPECT_THROW(m.mover(*q), EditingDataSetError);
                EXPECT_EQ(q->State(), novo ? DataSetState::Insert : DataSetState::Edit);
                EXPECT_EQ(q->RecNo(), 2);
                EXPECT_EQ(q->FieldByName("nome")->AsString() == "Digitado", digitado);
                q->Cancel();
                m.mover(*q);
            }
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores WHERE nome = 'Digitado' OR idSetor > 3").toInt(), 0);
    EXPECT_EQ(Db("SELECT nome FROM setores WHERE idSetor = 2").toString(), "contábil");

    // The one who edits posts, then moves.
    q->SetRecNo(2);
    q->Edit();
    q->FieldByName("nome")->SetAsString("Postado");
    q->Post();
    q->Next();
    EXPECT_EQ(q->RecNo(), 3);
    EXPECT_EQ(conn->Scalar("SELECT nome FROM setores WHERE idSetor = 2").toString(), "Postado");
    conn->Rollback();
}

} // namespace

namespace
{

// An amount typed as a Brazilian types it, into a money column of two
// decimals: the value meant, or a refusal that names the field.
TEST_F(QueryFixture, TypedAmountsAreReadTheBrazilianWay)
{
    struct Caso {
        const char *Digitado;
        const char *Gravado; // nullptr: refused
    } casos[] = {
        {"1.500", "1500.00"},        {"1.500,5", "1500.50"},  {"1500", "1500.00"},       {"12.345", "12345.00"},
        {"1.234.567", "1234567.00"}, {"1.500,00", "1500.00"}, {"-1.500,00", "-1500.00"}, {"R$ 1.500,00", "1500.00"},
        {" 1.500 ", "1500.00"},      {"1500.25", "1500.25"},  {"0,001", nullptr},        {"1e308", nullptr},
        {"1,234.56", nullptr},       {"0.500", nullptr},      {"12.34.567", nullptr},    {"1.500,", nullptr},
        {"1 500", nullptr},
    };
    auto q = Setores();
    q->Open();
    ASSERT_TRUE(q->Locate("idSetor", 3));
    q->FieldByName("valor")->SetDisplayLabel("Valor do contrato");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Digitado);
        q->Edit();
        if (!c.Gravado) {
            try {
                q->FieldByName("valor")->SetAsString(QString::fromUtf8(c.Digitado));
                ADD_FAILURE() << "read";
            } catch (const DataError &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains("\"Valor do contrato\"")) << e.what();
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains("1.500,00")) << e.what();
            }
            q->Cancel();
            continue;
        }
        q->FieldByName("valor")->SetAsString(QString::fromUtf8(c.Digitado));
        q->Post();
        conn->Commit();
        EXPECT_EQ(Db("SELECT valor FROM setores WHERE idSetor = 3").toString(), QString::fromLatin1(c.Gravado));
    }
}

// Free text with what QString::arg would read as its markers, given to a
// statement as a bound value and to a dataset's post: stored byte for byte.
TEST_F(QueryFixture, BoundTextStaysAsTyped)
{
    const QStringList textos = {"Desconto de 50%6 na guia", "Pagar %1 do valor", "%L1 e %99", "100%% pago",
                                "aspas ' \" e \\ barra",    ":nome e :id",       "CX%4"};
    for (const QString &t : textos) {
        SCOPED_TRACE(t.toStdString());
        conn->Exec("UPDATE setores SET obs = :obs, nome = :nome WHERE idSetor = :id",
                   {{"obs", t}, {"nome", t.left(30)}, {"id", 2}});
        conn->Commit();
        EXPECT_EQ(Db("SELECT obs FROM setores WHERE idSetor = 2").toString(), t);
        EXPECT_EQ(db.Connect()->Scalar("SELECT COUNT(*) FROM setores WHERE obs = :obs", {{"obs", t}}).toInt(), 1);

        auto q = Setores();
        q->Open();
        ASSERT_TRUE(q->Locate("idSetor", 1));
        q->Edit();
        q->FieldByName("obs")->SetAsString(t);
        q->Post();
        conn->Commit();
        EXPECT_EQ(Db("SELECT obs FROM setores WHERE idSetor = 1").toString(), t);
    }
    EXPECT_THROW(conn->Exec("UPDATE setores SET obs = :obs", {}), DataError) << "a parameter without a value";
}

} // namespace
