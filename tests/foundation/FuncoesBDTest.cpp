/*
 * Runs the database helper functions against a live server: settings rows, plain statements,
 * saving and deleting through a Query, editing a filter inside SQL text, and generating keys. The
 * fixture builds its tables and commits them on `conn`. Helpers given `conn` leave their work
 * pending unless told to commit, and Db() looks in through a separate connection, so comparing the
 * two shows what was really committed. Message boxes are answered by ScriptedPrompts, whose
 * expected text has to be queued before the call that shows it.
 */
#include "UFuncoesBD.h"
#include "UMensagem.h"

#include "Connection.h"
#include "Query.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace data;
using testsupport::ScriptedPrompts;
using testsupport::TestDatabase;

namespace
{

struct FuncoesBD : ::testing::Test {
    TestDatabase db;
    // Built from `db`, so `db` must stay declared above it; members are destroyed in reverse,
    // which drops the connection before the database object.
    std::unique_ptr<Connection> conn = db.Connect();

    void SetUp() override
    {
        conn->Exec("CREATE TABLE configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL, "
                   "valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB");
        conn->Exec("CREATE TABLE setores (idSetor BIGINT NOT NULL PRIMARY KEY, nome VARCHAR(30) NOT NULL, "
                   "obs VARCHAR(30) NULL, dtCad DATE NULL) ENGINE=InnoDB");
        // The foreign key makes the order of creation matter: setores has to exist first. It also
        // gives the delete test a row the server refuses to remove.
        conn->Exec("CREATE TABLE operadores (id INT PRIMARY KEY, idSetor BIGINT NOT NULL, "
                   "FOREIGN KEY (idSetor) REFERENCES setores (idSetor)) ENGINE=InnoDB");
        conn->Exec("INSERT INTO setores VALUES (1, 'Fiscal', NULL, NULL), (2, 'Pessoal', NULL, NULL)");
        // Sector 1 is now referenced by an operator and cannot be deleted, while sector 2 stays
        // free.
        conn->Exec("INSERT INTO operadores VALUES (1, 1)");
        // Without this commit the inserted rows would be invisible to Db(), which reads through
        // another connection.
        conn->Commit();
    }

    // Returns an open query on `conn`. It keeps using that connection, so it must not outlive the
    // fixture; as a local of a test it is destroyed earlier.
    std::unique_ptr<Query> Setores()
    {
        auto q = std::make_unique<Query>();
        q->setObjectName("zqSetores");
        q->SetConnection(conn.get());
        // The blank lines are slots addressed by index. Index 5 lies between FROM (2) and ORDER BY
        // (6), so a WHERE put there still gives a valid statement.
        q->SetSQL({"SELECT *", "", "FROM setores", "", "", "", "ORDER BY idSetor", "", ""});
        q->Open();
        return q;
    }

    // Opens a fresh connection for each call and drops it at the end of the expression. Reusing
    // `conn` here would show its own uncommitted work and make the commit checks meaningless.
    QVariant Db(const QString &sql) { return db.Connect()->Scalar(sql); }
};

// Group and key are stored in upper case and found in any case. Writes join the caller's
// transaction unless the last argument asks for a commit.
TEST_F(FuncoesBD, SettingsAreReadAndWrittenByGroupAndKey)
{
    EXPECT_EQ(GetConfig("mysql", "idserv", 1, *conn).toInt(), 1) << "missing row";
    SetConfig("mysql", "idserv", 2, *conn, true);
    EXPECT_EQ(Db("SELECT CONCAT(grupo, '/', chave, '=', valor) FROM configuracoes").toString(), "MYSQL/IDSERV=2");
    EXPECT_EQ(GetConfig("MySql", "IdServ", 1, *conn).toInt(), 2);
    SetConfig("MYSQL", "IDSERV", 3, *conn); // overwrites, without commit
    EXPECT_EQ(GetConfig("mysql", "idserv", 1, *conn).toInt(), 3);
    // `conn` already reads its own pending 3, while the other connection still gets the committed
    // 2. The rollback below then discards the 3.
    EXPECT_EQ(Db("SELECT valor FROM configuracoes").toString(), "2");
    conn->Rollback();

    // The key column holds 50 characters and this key has 60. Finding the value by the first 50
    // and by the full text shows that writing and reading both cut the key at the same length.
    const QString longa = QString(60, 'k');
    SetConfig("g", longa, "v", *conn);
    EXPECT_EQ(GetConfig("G", longa.left(50), "x", *conn).toString(), "v");
    EXPECT_EQ(GetConfig("G", longa, "x", *conn).toString(), "v");

    // An empty or null value reads back as the caller's default, so a setting cannot be used to
    // store "deliberately empty".
    SetConfig("g", "vazio", QString(""), *conn);
    EXPECT_EQ(GetConfig("g", "vazio", "padrão", *conn).toString(), "padrão");
    SetConfig("g", "nulo", QVariant(), *conn);
    EXPECT_EQ(GetConfig("g", "nulo", "padrão", *conn).toString(), "padrão");
    // Quotes and backslashes are special inside a MySQL literal; the text must come back character
    // for character.
    SetConfig("g", "texto", "it's \\ 'x'", *conn);
    EXPECT_EQ(GetConfig("g", "texto", "", *conn).toString(), "it's \\ 'x'");

    // With the table gone the read has to raise an error instead of quietly returning the default,
    // which is reserved for a row that does not exist.
    conn->Exec("DROP TABLE configuracoes");
    try {
        GetConfig("g", "k", 0, *conn);
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Erro GetConfig.\r"));
    }
    EXPECT_THROW(SetConfig("g", "k", 1, *conn), std::runtime_error);
}

TEST_F(FuncoesBD, ExecutarSQLKeepsTheWriteOfAConnectionItOpened)
{
    // Configured but not opened, so ExecutarSQL must open it, commit and close it again. Without
    // that commit, closing would lose the update.
    Connection c;
    db.Configure(c);
    EXPECT_TRUE(ExecutarSQL(c, "UPDATE setores SET obs = 'feito' WHERE idSetor = 1"));
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(Db("SELECT obs FROM setores WHERE idSetor = 1").toString(), "feito");

    // On an open connection the caller decides when to commit.
    ExecutarSQL(*conn, "UPDATE setores SET obs = 'pendente' WHERE idSetor = 2");
    EXPECT_TRUE(Db("SELECT obs FROM setores WHERE idSetor = 2").isNull());
    // The row already holds this value in the pending transaction, so what the call adds is the
    // commit, which makes the earlier update visible outside.
    ExecutarSQL(*conn, "UPDATE setores SET obs = 'pendente' WHERE idSetor = 2", true);
    EXPECT_EQ(Db("SELECT obs FROM setores WHERE idSetor = 2").toString(), "pendente");

    try {
        // The server's error keeps its type and code (1146, unknown table), and the connection the
        // helper opened is closed on the failing path too.
        ExecutarSQL(c, "UPDATE nada SET x = 1");
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.Code(), 1146u);
    }
    EXPECT_FALSE(c.Connected());
}

TEST_F(FuncoesBD, SttSalvarChecksRequiredFieldsAndTranslatesErrors)
{
    ScriptedPrompts prompts;
    auto q = Setores();
    // A query that is only browsing has no record to post, and that counts as success.
    EXPECT_TRUE(sttSalvar(*q)) << "nothing to post";

    q->Append();
    q->FieldByName("idSetor")->SetAsInteger(3);
    // The warning names the field by its display label, so the label set here must appear in the
    // expected text instead of "nome".
    q->FieldByName("nome")->SetDisplayLabel("Nome do setor");
    prompts.ExpectMessage("O campo Nome do setor está vazio!");
    EXPECT_FALSE(sttSalvar(*q));
    EXPECT_EQ(prompts.Shown().last().Caption, LegendaComTitulo("Ação cancelada"));
    EXPECT_EQ(prompts.Shown().last().Flags, ui::MbIconError);
    // After a refusal the record stays in Insert with its values, so the operator can correct it
    // and save again. The next step relies on this by filling in the name and posting the same
    // record.
    EXPECT_EQ(q->State(), DataSetState::Insert);

    q->FieldByName("nome")->SetAsString(""); // the empty text is a value
    EXPECT_TRUE(sttSalvar(*q));
    EXPECT_EQ(q->State(), DataSetState::Browse);

    q->Append();
    // Sector 1 exists from SetUp, so the server rejects the key as a duplicate; this becomes a
    // message and a false result, not an exception.
    q->FieldByName("idSetor")->SetAsInteger(1);
    q->FieldByName("nome")->SetAsString("Dup");
    prompts.ExpectMessage("Já existe um registro com esse código.");
    EXPECT_FALSE(sttSalvar(*q));
    EXPECT_EQ(q->State(), DataSetState::Insert);

    // Other server errors reach the caller.
    q->FieldByName("idSetor")->SetAsInteger(4);
    q->FieldByName("obs")->SetAsString("x");
    // Added while 'x' exists only in the unsaved record, since the ALTER would fail if a stored
    // row already broke the check. The post then fails with an error that has no translation.
    conn->Exec("ALTER TABLE setores MODIFY obs VARCHAR(30) NULL CHECK (obs <> 'x')");
    try {
        sttSalvar(*q);
        FAIL();
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Erro em sttSalvar.\r"));
    }
    EXPECT_EQ(q->State(), DataSetState::Insert);
}

TEST_F(FuncoesBD, SaveErrorsAreTranslatedByTheServersCode)
{
    ScriptedPrompts prompts;
    // A date the server cannot store, through a real post.
    auto q = Setores();
    q->Append();
    q->FieldByName("idSetor")->SetAsInteger(5);
    q->FieldByName("nome")->SetAsString("Datas");
    // MySQL dates end at year 9999, so QDate accepts this value but the server does not.
    q->FieldByName("dtCad")->SetValue(QDate(10000, 1, 1));
    prompts.ExpectMessage("Campo dtCad: '10000-01-01' não é uma data válida.");
    EXPECT_FALSE(sttSalvar(*q));
    EXPECT_EQ(prompts.Shown().last().Caption, LegendaComTitulo("Registro"));
    EXPECT_EQ(prompts.Shown().last().Flags, ui::MbIconError);
    EXPECT_EQ(q->State(), DataSetState::Insert);
    q->Cancel();

    // Each case feeds a server code and text straight to TratarErroGravacao. The code selects the
    // outcome and the text only supplies details: with 1292, a text naming a column gives "Campo
    // dtHr: ...", and one without gives the general sentence. Code 0 is raised even when its text
    // reads like a duplicate key.
    const struct {
        unsigned codigo;
        const char *mensagem, *mostrada; // null: raised to the caller
    } casos[] = {
        {1062, "Duplicate entry '1' for key 'PRIMARY'", "Já existe um registro com esse código."},
        {1586, "Duplicate entry '1' for key 'uk'", "Já existe um registro com esse código."},
        {1292, "Incorrect datetime value: '2024-02-31 10:00' for column 'dtHr' at row 1",
         "Campo dtHr: '2024-02-31 10:00' não é uma data válida."},
        {1292, "Valor de data incorreto", "O valor não é uma data válida."},
        // The text alone never decides.
        {0, "'31/02/2024' is not a valid date", nullptr},
        {0, "Duplicate entry '1' for key 'PRIMARY'", nullptr},
        {1406, "Data too long for column 'nome' at row 1", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (c.mostrada) {
            prompts.ExpectMessage(QString::fromUtf8(c.mostrada));
            TratarErroGravacao(QString::fromUtf8(c.mensagem), c.codigo);
            EXPECT_EQ(prompts.Shown().last().Text, QString::fromUtf8(c.mostrada));
        } else {
            try {
                TratarErroGravacao(QString::fromUtf8(c.mensagem), c.codigo);
                ADD_FAILURE() << "not raised";
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), "Erro em sttSalvar.\r" + QString::fromUtf8(c.mensagem));
            }
        }
    }
}

TEST_F(FuncoesBD, ApagarRegistroAnswersTrueOnlyWhenTheRowIsGone)
{
    ScriptedPrompts prompts;
    auto q = Setores();
    // Sector 2 has no operator pointing at it, so only the answer to the question decides whether
    // it goes.
    ASSERT_TRUE(q->Locate("idSetor", 2));
    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdNo);
    EXPECT_FALSE(ApagarRegistro(*q));
    EXPECT_EQ(prompts.Shown().last().Flags, ui::MbYesNo | ui::MbIconQuestion);
    EXPECT_EQ(q->RecordCount(), 2);

    prompts.ExpectMessage("Deseja apagar o registro atual?", ui::IdYes);
    EXPECT_TRUE(ApagarRegistro(*q));
    EXPECT_EQ(q->RecordCount(), 1);
    // The row has left the query, yet the other connection still counts 2 because the delete is
    // pending on `conn`.
    EXPECT_EQ(Db("SELECT COUNT(*) FROM setores").toInt(), 2) << "the caller commits";

    // Refused by a foreign key: said plainly, and nothing changes.
    ASSERT_TRUE(q->Locate("idSetor", 1));
    prompts.ExpectMessage("está sendo usado em outros cadastros");
    // With false there is no confirmation question, so the one prompt queued is the refusal.
    EXPECT_FALSE(ApagarRegistro(*q, false));
    EXPECT_EQ(q->RecordCount(), 1);

    // Fills the filter slot with a condition no row meets. On an empty result the function informs
    // and returns before asking anything.
    q->SetSQLLine(5, "WHERE idSetor < 0");
    q->Open();
    prompts.ExpectMessage("A tabela não possui registros.");
    EXPECT_FALSE(ApagarRegistro(*q));
    EXPECT_EQ(prompts.Shown().last().Flags, ui::MbIconInformation);
}

TEST_F(FuncoesBD, FilterSlotAndTableName)
{
    Query q;
    q.SetConnection(conn.get());
    q.SetSQL({"SELECT *", "FROM setores", "", "", "WHERE idSetor > 0"});
    // Five lines go in and nine come out, because the list is padded. Quote escapes both the
    // backslash and the apostrophe, so the OR stays inside the literal and the filter matches no
    // name.
    SQLAddWhere(q, "nome = " + conn->Quote("x\\' OR 1=1 -- "));
    EXPECT_EQ(q.SQL().size(), 9);
    EXPECT_EQ(q.SQL()[5], "AND nome = 'x\\\\\\' OR 1=1 -- '");
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 0);
    SQLRemoveWhere(q, true);
    EXPECT_EQ(q.SQL()[5], "");
    EXPECT_EQ(q.RecordCount(), 2);

    // A line of blanks counts as no condition, so the filter begins with WHERE. Passing false
    // leaves the query closed.
    q.SetSQL({"SELECT *", "FROM setores", "", "", "   "});
    SQLAddWhere(q, "idSetor = 1", false);
    EXPECT_EQ(q.SQL()[5], "WHERE idSetor = 1");
    EXPECT_FALSE(q.Active());

    // A bad filter puts the text back, reopens, and says why.
    q.SetSQL({"SELECT *", "FROM setores", "", "", ""});
    EXPECT_THROW(SQLAddWhere(q, "coluna_inexistente = 1"), DbError);
    EXPECT_EQ(q.SQL().size(), 5);
    EXPECT_TRUE(q.Active());
    // Open, it keeps the very rows it showed and its place: reading them
    // again could fail as the filter did (the server away).
    q.SetSQL({"SELECT *", "FROM setores"});
    q.Open();
    const int linhas = q.RecordCount();
    ASSERT_GT(linhas, 1);
    q.Last();
    // Inserted on the same connection, so rereading would return one row more than `linhas`. An
    // unchanged count and position prove that the open rows were kept and not fetched again.
    conn->Exec("INSERT INTO setores (idSetor, nome) VALUES (907, 'LIDO DEPOIS')");
    EXPECT_THROW(SQLAddWhere(q, "coluna_inexistente = 1"), DbError);
    EXPECT_EQ(q.SQL(), QStringList({"SELECT *", "FROM setores"}));
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), linhas);
    EXPECT_EQ(q.RecNo(), linhas);
    conn->Rollback();

    q.SetSQL({"SELECT *", "FROM setores"});
    q.Open();
    // The text has only two lines, so there is no slot to clear; it must come through without
    // being padded or opened.
    SQLRemoveWhere(q);
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(q.SQL().size(), 2);

    // A record with typed work is refused as itself, its own text first, and
    // the query stays as it was.
    q.SetSQL({"SELECT *", "FROM setores", "", "", "", "WHERE idSetor > 0"});
    q.Open();
    q.Edit();
    q.FieldByName("nome")->SetAsString("DIGITADO");
    try {
        SQLRemoveWhere(q, true);
        ADD_FAILURE() << "the edit was dropped";
    } catch (const EditingDataSetError &e) {
        EXPECT_EQ(e.Message(), EditingDataSetError::Texto());
    }
    EXPECT_EQ(q.State(), DataSetState::Edit);
    EXPECT_EQ(q.FieldByName("nome")->AsString(), "DIGITADO");
    EXPECT_EQ(q.SQL()[5], "WHERE idSetor > 0");
    q.Cancel();

    // The name is taken from the outer FROM, skipping those inside parentheses. Alias, backquotes,
    // tabs and doubled blanks are dropped, and the result is in lower case: "FROM  Pessoas p"
    // gives "pessoas".
    const std::pair<QStringList, QString> tabelas[] = {
        {{"SELECT p.*", "FROM pessoas AS p"}, "pessoas"},
        {{"SELECT *", "FROM  Pessoas p"}, "pessoas"},
        {{"SELECT *", "from\tsetores\tWHERE x"}, "setores"},
        {{"SELECT *", "  FROM `alvaras` a"}, "alvaras"},
        {{"SELECT (SELECT 1 FROM x) AS a", "FROM protocolos pr"}, "protocolos"},
        {{"SELECT a, (SELECT MIN(d) FROM hist h) AS b FROM processos pr"}, "processos"},
    };
    for (const auto &[linhas, tabela] : tabelas) {
        Query t;
        t.SetSQL(linhas);
        EXPECT_EQ(GetNomeTabela(t), tabela) << linhas.join(" | ").toStdString();
    }

    EXPECT_EQ(DataSQL(QDate(2024, 3, 5)), "'2024-03-05'");
    // Midnight is written as a date alone, so an explicit 00:00 gives the same literal as passing
    // no time.
    EXPECT_EQ(DataSQL(QDate(2024, 3, 5), QTime(0, 0)), "'2024-03-05'");
    EXPECT_EQ(DataSQL(QDate(2024, 3, 5), QTime(14, 7, 9)), "'2024-03-05 14:07:09'");
}

TEST_F(FuncoesBD, NewKeysComeFromGetId)
{
    // Stands in for the key generator with a predictable rule, highest idSetor plus 1000. It reads
    // the table, so its answer moves with the rows just posted.
    conn->Exec("CREATE FUNCTION getId(tabela VARCHAR(64)) RETURNS BIGINT READS SQL DATA "
               "RETURN (SELECT COALESCE(MAX(idSetor), 0) + 1000 FROM setores)");
    auto q = Setores();
    EXPECT_EQ(GetCampoAutoInc(*q), "");
    Field *id = q->FieldByName("idSetor");
    id->SetAutoGenerateValue(true);
    EXPECT_EQ(GetCampoAutoInc(*q), "idSetor");
    // Runs inside Post, before the row is written, so the key can stay empty until then. The
    // lambda refers to the local `q`, which must outlive any post.
    q->BeforePost = [&](DataSet &) { SetIdAutoInc(*q); };
    q->Append();
    q->FieldByName("nome")->SetAsString("Novo");
    q->Post();
    // The highest key was 2, giving 1002; once that row is in, the next key is 1002 + 1000 = 2002.
    EXPECT_EQ(id->AsLargeInt(), 1002);
    EXPECT_EQ(GetProximoId(*q), 2002);

    // Without a key field the post goes on after saying so.
    ScriptedPrompts prompts;
    // The handler is still attached but now finds no key field. It shows the message without
    // stopping the post, and the hand-typed 7 is kept.
    id->SetAutoGenerateValue(false);
    prompts.ExpectMessage("Provavelmente falta um campo autoInc");
    q->Append();
    q->FieldByName("idSetor")->SetAsInteger(7);
    q->FieldByName("nome")->SetAsString("Sete");
    q->Post();
    EXPECT_EQ(prompts.Shown().last().Caption, LegendaComTitulo("zqSetores"));
    EXPECT_EQ(id->AsInteger(), 7);
}

} // namespace
