// The order of the schema run, the extras' rules, the schema name and the
// synchronisation log.
#include "SchemaDeclaracoesTeste.h"
#include "SchemaTestSupport.h"
#include "TestDatabase.h"
#include "UConfig.h"
#include "UDB.h"
#include "UDefCidadesLRVT.h"
#include "UTabela.h"
#include "UdefConfiguracoes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace schematest;
using testsupport::TestDatabase;

namespace
{

// Declaration order matters as the callbacks write into the lists: db comes last and is destroyed
// first. The callbacks hold this, so an instance must not be copied or moved.
struct Manager {
    PastaDoPrograma pasta;
    QStringList status;
    QStringList executados;
    TDB db;
    explicit Manager(const QString &schema)
    {
        Apontar(db, schema);
        db.Opcoes.Status = [this](const QString &s) { status << s; };
        db.Opcoes.Executado = [this](const QString &s) { executados << s; };
    }
};

// The smallest table the engine can create: one column, which is also the primary key that its
// CREATE TABLE needs.
std::unique_ptr<TTabela> TabelaSimples(const QString &nome, int versao)
{
    auto t = std::make_unique<TTabela>(versao);
    t->Nome = nome;
    t->AddCampo("id", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    return t;
}

// The table that the synchronisation service reads.
void CriarSqlSync(TestDatabase &banco)
{
    // The column name sql is a reserved word in MySQL and needs its backquotes here and in the
    // queries.
    banco.Connect()->Exec("CREATE TABLE sql_sync (id INT AUTO_INCREMENT PRIMARY KEY, ordem INT, tabela VARCHAR(64), "
                          "transacao INT, versao INT, `sql` MEDIUMTEXT) ENGINE=InnoDB");
}

// What the run recorded there for the peers, in order.
QStringList SqlsSincronizados(TestDatabase &banco)
{
    // Reads through a new connection, so it sees what the run committed. The auto-increment id
    // gives the order of recording.
    QStringList sqls;
    for (const QVariantList &l : banco.Connect()->Query("SELECT `sql` FROM sql_sync ORDER BY id").Data)
        sqls << l.value(0).toString();
    return sqls;
}

// Pairs each phase with the label that the order test puts into its extras' names.
const QList<QPair<TOrdemExecucao, QString>> Fases = {{TOrdemExecucao::oeAntesDasTabelas, "antesTabelas"},
                                                     {TOrdemExecucao::oeDepoisDasTabelas, "depoisTabelas"},
                                                     {TOrdemExecucao::oeAntesDasFK, "antesFK"},
                                                     {TOrdemExecucao::oeDepoisDasFK, "depoisFK"},
                                                     {TOrdemExecucao::oePorUltimo, "ultimo"}};

} // namespace

TEST(SchemaRun, PhasesRunInTheirFixedOrder)
{
    BancoDescartavel banco("run_fases");
    Manager m(banco.Nome());
    // AddTabela takes the owning pointers later; the raw ones stay usable because the manager
    // keeps the same objects.
    std::unique_ptr<TTabela> donoA = TabelaSimples("a", 2), donoB = TabelaSimples("b", 3);
    TTabela *a = donoA.get(), *b = donoB.get();
    b->AddCampo("idA", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    b->ChavesEstrangeiras << NovaChave("fk_b_a", "b", "idA", "a", "id", TOption::NoAction, TOption::Cascade);
    // The plain index is put in before the unique one, yet the run is expected to build uq_b
    // before the foreign key and ix_b after it. The order therefore comes from the kind, not from
    // the list.
    for (auto [nome, kind] : {std::pair{"ix_b", TIndexKind::ikIndex}, std::pair{"uq_b", TIndexKind::ikUnique}}) {
        auto *i = new TIndice;
        i->Nome = nome;
        i->Tabela = "b";
        i->IndexKind = kind;
        i->AddCampo("idA");
        b->Indices << i;
    }
    // Registers three extras per phase, owned by a, b and the manager, named like "a:antesFK".
    // Their query always matches and "DO 0" changes nothing, so what remains to be seen is the
    // order.
    for (const auto &[fase, nome] : Fases) {
        for (TTabela *t : {a, b})
            t->Extras << NovoExtra(fase, "SELECT 1 AS r", "r", "1", {"DO 0"}, t->Nome + ":" + nome);
        m.db.Extras.emplace_back(NovoExtra(fase, "SELECT 1 AS r", "r", "1", {"DO 0"}, "db:" + nome));
    }
    // The second argument is the table's priority, read back below through the raw pointer.
    m.db.AddTabela(std::move(donoA), 7);
    m.db.AddTabela(std::move(donoB));
    // The versions add up: 2 for a and 3 for b.
    EXPECT_EQ(m.db.VersaoBD, 5);
    EXPECT_EQ(a->OrdemPrioridade, 7);

    m.db.CriarDB();

    QStringList passos;
    // Works on a copy, since remove changes the string. "Manutenção extra 1 de 1(a:antesFK)"
    // becomes "a:antesFK"; the fixed prefix fits because each extra has a single script.
    for (QString s : m.status)
        passos << s.remove(QString::fromUtf8("Manutenção extra 1 de 1(")).remove(')');
    // The manager's own extras come before those of the tables in the first two phases and after
    // them in the last three. Fifteen extras, the database, two tables, two indexes and one key
    // make 21 steps.
    const QStringList esperado = {"Criando Banco de dados: " + banco.Nome(),
                                  "db:antesTabelas",
                                  "a:antesTabelas",
                                  "b:antesTabelas",
                                  "Criando tabela: a",
                                  "Criando tabela: b",
                                  "db:depoisTabelas",
                                  "a:depoisTabelas",
                                  "b:depoisTabelas",
                                  "a:antesFK",
                                  "b:antesFK",
                                  "db:antesFK",
                                  QString::fromUtf8("Criando Índices: uq_b"),
                                  "Criando chave extrangeira: fk_b_a",
                                  QString::fromUtf8("Criando Índices: ix_b"),
                                  "a:depoisFK",
                                  "b:depoisFK",
                                  "db:depoisFK",
                                  "a:ultimo",
                                  "b:ultimo",
                                  "db:ultimo"};
    EXPECT_EQ(passos, esperado);
}

TEST(SchemaRun, ExtrasSkipWorkAlreadyDoneNumberTheirScriptsAndCompareExactly)
{
    TestDatabase banco("run_ext");
    auto c = banco.Connect();
    // Column x is already there and nothing is called nada, so the first three scripts below fail
    // on work that is already done.
    c->Exec("CREATE TABLE t (id INT PRIMARY KEY, x INT) ENGINE=InnoDB");
    Manager m(banco.Name());
    // Dropping what does not exist, adding what does, and a blank script must not stop the run.
    // These four still count towards the total: with the eight inserts there are 12 scripts.
    QStringList scripts = {"ALTER TABLE `:schema`.t DROP COLUMN nada", "ALTER TABLE `:schema`.t ADD COLUMN x INT",
                           "ALTER TABLE `:schema`.t DROP FOREIGN KEY nada", "   "};
    for (int i = 1; i <= 8; ++i)
        scripts << QStringLiteral("INSERT INTO `:schema`.t (id) VALUES (%1)").arg(i);
    m.db.Extras.emplace_back(NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT 1 AS r", "r", "1", scripts, "carga"));
    QStringList nove;
    for (int i = 1; i <= 9; ++i)
        nove << QStringLiteral("INSERT INTO `:schema`.t (id) VALUES (%1)").arg(100 + i);
    // Asks for "R" where the query returns "r". The nine rows expected below show that the field
    // name is matched without regard to case, unlike the value.
    m.db.Extras.emplace_back(NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT 1 AS r", "R", "1", nove));
    // Compared as text, case-sensitively; no row reads as an empty text.
    m.db.Extras.emplace_back(NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT 'abc' AS r", "r", "ABC",
                                       {"INSERT INTO `:schema`.t (id) VALUES (200)"}));
    // WHERE 0 returns no row, which reads as an empty text and equals the empty expected value, so
    // this script runs.
    m.db.Extras.emplace_back(NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT 1 AS r FROM DUAL WHERE 0", "r", "",
                                       {"INSERT INTO `:schema`.t (id) VALUES (300)"}));

    m.db.CriarDB();

    // Numbers are padded to the width of the total: "03 de 12" here, but "3 de 9" for the extra
    // with nine scripts. Script 3 is the failing DROP FOREIGN KEY, so its number is reported all
    // the same.
    EXPECT_TRUE(m.status.contains(QString::fromUtf8("Manutenção extra 03 de 12(carga)")));
    EXPECT_TRUE(m.status.contains(QString::fromUtf8("Manutenção extra 12 de 12(carga)")));
    EXPECT_TRUE(m.status.contains(QString::fromUtf8("Manutenção extra 3 de 9()")));
    // Committed: another session sees the rows.
    auto outra = banco.Connect();
    EXPECT_EQ(outra->Scalar("SELECT COUNT(*) FROM t WHERE id BETWEEN 1 AND 8").toInt(), 8);
    EXPECT_EQ(outra->Scalar("SELECT COUNT(*) FROM t WHERE id BETWEEN 101 AND 109").toInt(), 9);
    // 'abc' does not equal "ABC", so row 200 was never inserted.
    EXPECT_EQ(outra->Scalar("SELECT COUNT(*) FROM t WHERE id = 200").toInt(), 0);
    EXPECT_EQ(outra->Scalar("SELECT COUNT(*) FROM t WHERE id = 300").toInt(), 1);
}

TEST(SchemaRun, FailedExtraKeepsNoneOfItsRowsSoTheNextRunTriesAgain)
{
    TestDatabase banco("run_rb");
    banco.Connect()->Exec("CREATE TABLE t (id INT PRIMARY KEY, nome VARCHAR(3)) ENGINE=InnoDB");
    Manager m(banco.Name());
    // The extra is due while the table is empty. The first insert works and the second fails, as
    // 'longo' has five characters for a VARCHAR(3).
    m.db.Extras.emplace_back(
        NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT COUNT(*) AS n FROM `:schema`.t", "n", "0",
                  {"INSERT INTO `:schema`.t VALUES (1, 'a')", "INSERT INTO `:schema`.t VALUES (2, 'longo')"}));
    EXPECT_THROW(m.db.CriarDB(), std::runtime_error);
    // Zero rows means the first insert was rolled back. Had it stayed, the query would read 1
    // instead of 0 and the next run would skip the extra for good. The rollback depends on the
    // table being InnoDB.
    EXPECT_EQ(banco.Connect()->Scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

TEST(SchemaRun, SchemaNameMustBeAPlainIdentifier)
{
    // One name for each kind of refusal: a hyphen, a backquote, an empty name, a space, accented
    // letters and a dot.
    for (const QString nome : {"com-hifen", "x`; DROP DATABASE mysql; --", "", "com espaço", "ação", "a.b"}) {
        Manager m(nome);
        m.db.AddTabela(TabelaSimples("a", 1));
        try {
            m.db.CriarDB();
            ADD_FAILURE() << "accepted " << nome.toStdString();
        } catch (const std::exception &e) {
            const QString texto = QString::fromUtf8(e.what());
            // Each layer puts its own name and a carriage return in front, so the prefix shows
            // that the refusal comes from the engine's CriarDB.
            EXPECT_TRUE(texto.startsWith("TDB.CriarDB:\rTMysql.CriarDB\r")) << e.what();
            EXPECT_TRUE(texto.contains(QString::fromUtf8("não é válido"))) << e.what();
        }
        // The name is checked first; not even CREATE DATABASE may have been executed.
        EXPECT_TRUE(m.executados.isEmpty()) << nome.toStdString();
    }
}

TEST(SchemaRun, MixedCaseNameIsUsedAsConfigured)
{
    BancoDescartavel banco("Run_Maiusc");
    {
        Manager m(banco.Nome());
        m.db.AddTabela(TabelaSimples("a", 1));
        m.db.CriarDB();
    }
    auto c = TestDatabase::ConnectServer();
    // The name is read back and compared in C++, where case counts, so a server or engine that
    // changed it to lower case would be noticed.
    EXPECT_EQ(
        c->Scalar("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = " + c->Quote(banco.Nome()))
            .toString(),
        banco.Nome());
    EXPECT_TRUE(TabelaExiste(*c, banco.Nome(), "a"));
    Manager again(banco.Nome());
    again.db.AddTabela(TabelaSimples("a", 1));
    again.db.CriarDB();
    // The second run must find the database and its table under the same spelling; otherwise it
    // would try to create them again.
    EXPECT_TRUE(again.executados.isEmpty()) << again.executados.join("\n").toStdString();
}

TEST(SchemaRun, SynchronisationRecordsEveryStatementWithoutTheSchemaName)
{
    TestDatabase banco("run_sync");
    // Must exist before the run, because the engine writes to this table but does not depend on
    // it, as the last part of the test shows.
    CriarSqlSync(banco);
    Manager m(banco.Name());
    m.db.Sincronizar = true;
    // The temporary vector lives until the loop ends, so moving its elements out is sound.
    for (auto &t : DeclaracoesAtuais())
        m.db.AddTabela(std::move(t));
    // Two scripts, of which only the UPDATE is expected in the log: the SET of the session
    // variable is executed but not recorded.
    m.db.Extras.emplace_back(
        NovoExtra(TOrdemExecucao::oePorUltimo, "SELECT 1 AS r", "r", "1",
                  {"SET @exec_trigger = 0", "UPDATE :schema.cliente SET nome = 'a\\\\b' WHERE 0"}));
    TExtras *semSync = NovoExtra(TOrdemExecucao::oePorUltimo, "SELECT 1 AS r", "r", "1", {"DO 1"});
    // Turns recording off for this extra alone. "DO 1" is executed and must not appear among the
    // recorded statements.
    semSync->Sincronizar = false;
    m.db.Extras.emplace_back(semSync);
    m.db.CriarDB();

    auto c = banco.Connect();
    const data::Rows rows = c->Query("SELECT ordem, tabela, transacao, versao, `sql` FROM sql_sync ORDER BY id");
    QStringList sqls;
    for (int i = 0; i < rows.Data.size(); ++i) {
        EXPECT_EQ(rows.Value(i, "ordem").toInt(), 0);
        EXPECT_EQ(rows.Value(i, "tabela").toString(), banco.Name());
        EXPECT_EQ(rows.Value(i, "transacao").toInt(), 4);
        // The version recorded is that of the whole declaration, 2+1+1+1 = 5 for these four
        // tables.
        EXPECT_EQ(rows.Value(i, "versao").toInt(), m.db.VersaoBD);
        sqls << rows.Value(i, "sql").toString();
    }
    // 4 tables, 2 indexes, 2 foreign keys and the one synchronised script.
    ASSERT_EQ(sqls.size(), 9) << sqls.join("\n---\n").toStdString();
    // Tables are recorded in declaration order, so index 0 is cliente. The size check above ends
    // the test first if the list is too short for these indexes.
    EXPECT_TRUE(sqls[0].startsWith("CREATE TABLE `cliente` (\r\n`idCliente` INT UNSIGNED NOT NULL AUTO_INCREMENT,"))
        << sqls[0].toStdString();
    // Index 3 is tipos. The recorded text must keep the escaping of the default d'a\b, or a peer
    // would replay another value or a broken statement.
    EXPECT_TRUE(sqls[3].contains("DEFAULT 'd\\'a\\\\b'")) << sqls[3].toStdString();
    EXPECT_TRUE(sqls.contains("ALTER TABLE pedido\r\n  ADD UNIQUE `uq_pedido_cliente` (`idCliente`, `idPedido`)"));
    // Only the ":schema." prefix is gone; the doubled backslash inside the string must come
    // through unchanged.
    EXPECT_EQ(sqls.last(), "UPDATE cliente SET nome = 'a\\\\b' WHERE 0");
    for (const QString &s : sqls)
        EXPECT_FALSE(s.contains(banco.Name())) << s.toStdString();

    // Without the table the run goes on all the same.
    BancoDescartavel semTabela("run_nosync");
    // This database has no sql_sync table, and synchronisation is switched on all the same.
    Manager n(semTabela.Nome());
    n.db.Sincronizar = true;
    for (auto &t : DeclaracoesAtuais())
        n.db.AddTabela(std::move(t));
    EXPECT_NO_THROW(n.db.CriarDB());
    auto s = TestDatabase::ConnectServer();
    // Checks the result as well as the absence of an exception: item is created and not skipped.
    EXPECT_TRUE(TabelaExiste(*s, semTabela.Nome(), "item"));
}

// The city seed goes in as a few multi-row statements; a peer that replays the
// synchronisation log gets the same rows.
TEST(SchemaRun, SynchronisedCitySeedReplaysToTheSameRows)
{
    TestDatabase banco("run_cid");
    CriarSqlSync(banco);
    Manager m(banco.Name());
    m.db.Sincronizar = true;
    // GetTabelaCidades returns a raw pointer; it is wrapped at once so that the manager owns the
    // table.
    m.db.AddTabela(std::unique_ptr<TTabela>(GetTabelaCidades()));
    m.db.CriarDB();

    const QStringList sqls = SqlsSincronizados(banco);
    // Counts one recorded statement per batch. The 1000 has to agree with the batch size that the
    // table's own seed uses. The pattern is anchored and has no schema before the table name.
    EXPECT_EQ(sqls.filter(QRegularExpression("^INSERT INTO `cidades`")).size(), LotesCidadesSql(1000).size())
        << sqls.join("\n---\n").left(2000).toStdString();

    // Plays the peer, under another schema name. The statements are replayed in recorded order, so
    // the table exists before its rows arrive.
    TestDatabase par("run_cid_par");
    auto p = par.Connect();
    for (const QString &s : sqls)
        p->Exec(s);
    p->Commit();
    // The fixed sort order makes it possible to compare the two results row by row.
    const QString todas = "SELECT codCidade, uf, cidade FROM cidades ORDER BY codCidade";
    const data::Rows original = banco.Connect()->Query(todas);
    const data::Rows replicada = p->Query(todas);
    // Checked apart from the comparison, which two empty tables would pass as well.
    EXPECT_EQ(original.Data.size(), 5570);
    EXPECT_EQ(replicada.Data, original.Data);
}

TEST(SchemaRun, FailedBackupStopsTheUpgradeBeforeAnyTable)
{
    // The database already exists, though without tables, so the run treats it as an upgrade and
    // asks for a backup.
    TestDatabase banco("run_bkp");
    Manager m(banco.Name());
    m.db.Opcoes.Backup = [](const TPedidoBackup &) { throw std::runtime_error("disco cheio"); };
    m.db.AddTabela(TabelaSimples("a", 1));
    try {
        m.db.CriarDB();
        FAIL() << "the upgrade must not go on without its backup";
    } catch (const std::exception &e) {
        // The text is compared whole: the callback's own message comes last, after one prefix for
        // each level it passed through.
        EXPECT_EQ(QString::fromUtf8(e.what()), "TDB.CriarDB:\rTMysql.CriarDB\rTMysql.CriaBackup:\rdisco cheio");
    }
    EXPECT_TRUE(m.executados.isEmpty());
}

TEST(SchemaRun, AutomaticBackupDumpsTheSchemaBeforeTheUpgradeWhenConfigured)
{
    TestDatabase banco("run_dump");
    // A table that is not among the declarations; finding it in the dump proves that the existing
    // schema was dumped.
    banco.Connect()->Exec("CREATE TABLE antiga (id INT PRIMARY KEY) ENGINE=InnoDB");
    // Both rounds use the same database. The first creates table a, so the second has nothing left
    // to create, and its dump is still expected: the backup does not wait for pending changes.
    for (const bool automatico : {false, true}) {
        Manager m(banco.Name());
        // Each round has its own program folder and settings file. No Backup callback is set, so
        // the automatic setting alone decides.
        auto cfg = TConfigIni::Abrir(m.pasta.Caminho("LRVT.cfgx"), 0);
        cfg->SetBackupAutomatico(automatico);
        // Only lends the pointer to the global; cfg stays the owner and must outlive the run.
        ConfigIni = cfg.get();
        m.db.Opcoes.VersaoPrograma = "2.0.0.7";
        m.db.AddTabela(TabelaSimples("a", 1));
        m.db.CriarDB();
        // Cleared before cfg goes out of scope, so that no later test finds a dangling pointer.
        ConfigIni = nullptr;
        const QString dump = m.pasta.Ler("Backup/" + banco.Name() + "_v7.sql");
        if (automatico)
            EXPECT_TRUE(dump.contains("CREATE TABLE `antiga`")) << dump.left(300).toStdString();
        else
            EXPECT_TRUE(dump.isEmpty());
    }
}

// The key function as the synchronisation log keeps it names no schema, so a
// peer with another schema name that replays the log gets a working function.
TEST(SchemaRun, SynchronisedKeyFunctionNamesNoSchema)
{
    // The number selects the variant of the function by server version and does not come from the
    // server in use, so both texts are checked on any server.
    for (const int versaoServidor : {10, 8}) {
        SCOPED_TRACE(versaoServidor);
        TestDatabase banco("run_getid");
        CriarSqlSync(banco);
        Manager m(banco.Name());
        m.db.Sincronizar = true;
        std::unique_ptr<TTabela> configuracoes(GetTabelaConfiguracoes(nullptr));
        // Appended before the table moves into the manager, because configuracoes is null
        // afterwards.
        configuracoes->Extras.append(GetExtraConfiguracoesGetIdVersao(versaoServidor));
        m.db.AddTabela(std::move(configuracoes));
        m.db.CriarDB();

        const QStringList sqls = SqlsSincronizados(banco);
        // Exactly one recorded statement may contain the function; a second would mean it was
        // created or logged twice.
        ASSERT_TRUE(sqls.filter("FUNCTION `getId`").size() == 1) << sqls.join("\n---\n").toStdString();
        // Neither the placeholder nor the real name may remain: the first would be a syntax error
        // on the peer, the second would tie the function to this schema.
        for (const QString &s : sqls) {
            EXPECT_FALSE(s.contains(":schema", Qt::CaseInsensitive)) << s.toStdString();
            EXPECT_FALSE(s.contains(banco.Name())) << s.toStdString();
        }
        if (versaoServidor >= 8)
            continue; // that branch reads a view of MySQL 8 only

        TestDatabase par("run_par");
        auto p = par.Connect();
        // Exists only in the peer's schema, and its next id is 41. The function can return 41 only
        // if it looks in the schema where it was replayed.
        p->Exec("CREATE TABLE t (id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY) ENGINE=InnoDB AUTO_INCREMENT=41");
        for (const QString &s : sqls)
            p->Exec(s);
        p->Commit();
        EXPECT_EQ(p->Scalar("SELECT getId('t')").toLongLong(), 41);
    }
}
