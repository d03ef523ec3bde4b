// The schema manager and the MySQL engine against the private server, on
// small declarations of their own.
#include "SchemaDeclaracoesTeste.h"
#include "SchemaTestSupport.h"
#include "TestDatabase.h"
#include "UDB.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace schematest;
using testsupport::TestDatabase;

namespace
{

// A manager on the private server with its log folder, status texts and the
// statements it ran captured.
struct Execucao {
    // The folder and the lists stand before db because members are destroyed in reverse order:
    // what the callbacks write to outlives the manager that calls them.
    PastaDoPrograma pasta;
    QStringList status;
    QStringList executados;
    QList<TPedidoBackup> backups;
    TDB db;

    // The callbacks capture this, so an object must stay where it was built and not be copied or
    // moved. The declarations move into db, and tests read them back from db.Tabelas.
    Execucao(const QString &schema, Declaracoes tabelas)
    {
        Apontar(db, schema);
        // The last part of the version, 141, is what the backup's file name ends in: "_v141.sql".
        db.Opcoes.VersaoPrograma = "1.2.10.141";
        db.Opcoes.Status = [this](const QString &s) { status << s; };
        db.Opcoes.Executado = [this](const QString &s) { executados << s; };
        for (auto &t : tabelas)
            db.AddTabela(std::move(t));
    }
    QString Log(const QString &arquivo) const { return pasta.Ler("Log/" + arquivo); }
};

// Compares the declarations with what the server really holds, over a connection of its own and
// not the manager's. Diferencas gives a list of differences, empty on a match; EXPECT lets the
// loop go on, so one bad table does not hide the next.
void ConfereDeclaracoes(const QString &schema, const Declaracoes &tabelas)
{
    auto c = TestDatabase::ConnectServer();
    for (const auto &t : tabelas) {
        const QStringList d = Diferencas(*c, schema, *t);
        EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
    }
}

// Runs the schema once and drops the manager. The statements are copied out because e, with its
// lists, ends with this function. An exception from CriarDB reaches the caller.
void Rodar(const QString &schema, Declaracoes tabelas, QStringList *executados = nullptr)
{
    Execucao e(schema, std::move(tabelas));
    e.db.CriarDB();
    if (executados)
        *executados = e.executados;
}

} // namespace

TEST(SchemaEngine, EmptyServerGetsDatabaseAndEveryDeclaredTable)
{
    BancoDescartavel banco("eng_novo");
    Execucao e(banco.Nome(), DeclaracoesAtuais());
    // Set after construction, since only some tests count backups.
    e.db.Opcoes.Backup = [&](const TPedidoBackup &p) { e.backups << p; };
    e.db.CriarDB();

    ConfereDeclaracoes(banco.Nome(), e.db.Tabelas);
    EXPECT_TRUE(e.backups.isEmpty()) << "a new database has nothing to back up";
    EXPECT_TRUE(e.status.contains("Criando Banco de dados: " + banco.Nome()));
    EXPECT_TRUE(e.status.contains("Criando tabela: pedido"));
    EXPECT_TRUE(e.status.contains("Criando chave extrangeira: fk_item_pedido"));
    EXPECT_TRUE(e.status.contains(QString::fromUtf8("Criando Índices: uq_pedido_cliente")));
    // Stops the test on an empty list, because first() below needs an element.
    ASSERT_FALSE(e.executados.isEmpty());
    EXPECT_EQ(e.executados.first(), "CREATE DATABASE `" + banco.Nome() + "` /*!40100 DEFAULT CHARACTER SET latin1 */");

    auto c = TestDatabase::ConnectServer();
    // STATISTICS holds one row per index column, so the two-column unique index counts 2 and the
    // one-column index further down counts 1.
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
                        c->Quote(banco.Nome()) + " AND INDEX_NAME = 'uq_pedido_cliente' AND NON_UNIQUE = 0")
                  .toInt(),
              2);
    EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
                        c->Quote(banco.Nome()) + " AND INDEX_NAME = 'ix_pedido_valor' AND NON_UNIQUE = 1")
                  .toInt(),
              1);
    // The values the server keeps are the declared ones, quotes and backslashes included.
    c->Exec("INSERT INTO `" + banco.Nome() + "`.tipos (id) VALUES (1)");
    // The insert gave only the id, so this value comes from the column's default and shows that
    // the escaping in the CREATE TABLE was undone correctly.
    EXPECT_EQ(c->Scalar("SELECT cStr FROM `" + banco.Nome() + "`.tipos").toString(), "d'a\\b");
}

TEST(SchemaEngine, OlderDatabaseIsBroughtToTheCurrentDeclarationsAndThenLeftAlone)
{
    BancoDescartavel banco("eng_upg");
    Rodar(banco.Nome(), DeclaracoesAntigas());
    {
        auto c = TestDatabase::ConnectServer();
        // The text is exactly 15 characters long and fills the old VARCHAR(15), so a loss during
        // the widening would show.
        c->Exec("INSERT INTO `" + banco.Nome() + "`.cliente (nome) VALUES ('quinze letras..')");
        // Ends the transaction before the upgrade; otherwise the row could stay unseen by the
        // manager's session, and an open transaction on cliente would hold up its ALTER TABLE.
        c->Commit();
    }

    Execucao e(banco.Nome(), DeclaracoesAtuais());
    e.db.Opcoes.Backup = [&](const TPedidoBackup &p) { e.backups << p; };
    e.db.CriarDB();

    ConfereDeclaracoes(banco.Nome(), e.db.Tabelas);
    EXPECT_TRUE(e.status.contains("Criando campos da tabela: cliente"));
    // The parentheses are empty because the widening extra was built without a name. Its text
    // proves that the query found 15 and the script ran.
    EXPECT_TRUE(e.status.contains(QString::fromUtf8("Manutenção extra 1 de 1()")));
    auto c = TestDatabase::ConnectServer();
    EXPECT_EQ(c->Scalar("SELECT nome FROM `" + banco.Nome() + "`.cliente").toString(), "quinze letras..");

    // The existing schema was handed to the backup once, under the build's name.
    ASSERT_EQ(e.backups.size(), 1);
    EXPECT_EQ(e.backups[0].Schema, banco.Nome());
    EXPECT_EQ(e.backups[0].Arquivo, e.pasta.Caminho("Backup/" + banco.Nome() + "_v141.sql"));
    EXPECT_EQ(e.backups[0].Porta, testsupport::TestServer().Port);

    // Up to date now: a further run executes nothing, and a backup file of
    // this build already there is not made again.
    Execucao outra(banco.Nome(), DeclaracoesAtuais());
    // outra has a program folder of its own, without the first run's backup, so the file must be
    // put there by hand.
    QDir().mkpath(outra.pasta.Caminho("Backup"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Its existence is enough; the content does not matter.
    QFile(outra.pasta.Caminho("Backup/" + banco.Nome() + "_v141.sql")).open(QIODevice::WriteOnly);
    outra.db.Opcoes.Backup = [&](const TPedidoBackup &p) { outra.backups << p; };
    outra.db.CriarDB();
    // Covers the extra as well: the column now reads 60, not 15, so its script must not run again.
    EXPECT_TRUE(outra.executados.isEmpty()) << outra.executados.join("\n").toStdString();
    EXPECT_TRUE(outra.backups.isEmpty());
}

TEST(SchemaEngine, DeclarationChangesWithoutAnExtraLeaveExistingColumnsAlone)
{
    BancoDescartavel banco("eng_tam");
    Rodar(banco.Nome(), DeclaracoesAntigas());
    Declaracoes atuais = DeclaracoesAntigas();
    // Index 0 is cliente. Size and type change in the declaration only, with no extra to carry
    // them to the server.
    atuais[0]->Campo("nome")->Tamanho = 90;
    atuais[0]->Campo("ativo")->Tipo = TTipo::tpInteger;
    QStringList executados;
    Rodar(banco.Nome(), std::move(atuais), &executados);
    EXPECT_TRUE(executados.isEmpty());
    auto c = TestDatabase::ConnectServer();
    // Still the 15 of the first run, not 90: the engine adds what is absent but leaves a column
    // that exists as it is.
    EXPECT_EQ(c->Scalar("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " +
                        c->Quote(banco.Nome()) + " AND TABLE_NAME = 'cliente' AND COLUMN_NAME = 'nome'")
                  .toString(),
              "varchar(15)");
}

// A failing statement: its log in "Log" holds the error and the statement,
// the run stops with the engine's text under the manager's, and nothing of
// the later phases happens.
struct CasoFalha {
    // Becomes part of both the schema name and the test name, so keep it short, unique and made of
    // letters and digits.
    const char *nome;
    // Changes the current declarations in place before the manager takes them.
    std::function<void(Declaracoes &)> estragar;
    const char *arquivo;
    // Only the start of the exception text is compared, as the server's own wording may follow.
    const char *mensagem;
    // Written with :schema, which the test replaces by the throwaway database's name before
    // searching the log.
    const char *trechoSql;
};

// Lets GoogleTest show a case by its name instead of its raw bytes. It is found through the
// argument's type, so it has to stay in the same namespace as CasoFalha.
void PrintTo(const CasoFalha &caso, std::ostream *os)
{
    *os << caso.nome;
}

class SchemaFalha : public ::testing::TestWithParam<CasoFalha>
{
};

TEST_P(SchemaFalha, StatementIsLoggedAndTheRunStops)
{
    const CasoFalha &caso = GetParam();
    BancoDescartavel banco(QStringLiteral("eng_f%1").arg(caso.nome));
    Declaracoes tabelas = DeclaracoesAtuais();
    // Runs before the extra is added below. The cases leave tipos in last place, so back() still
    // finds it.
    caso.estragar(tabelas);
    // A last-phase extra that would create a table shows whether the run went on.
    tabelas.back()->Extras << NovoExtra(TOrdemExecucao::oePorUltimo, "SELECT 1 AS r", "r", "1",
                                        {"CREATE TABLE `:schema`.`depois` (id INT PRIMARY KEY)"});
    Execucao e(banco.Nome(), std::move(tabelas));
    try {
        e.db.CriarDB();
        // FAIL returns from the test, so the log checks below run only after an exception.
        FAIL() << "the run must stop";
    } catch (const std::exception &ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).startsWith(QString::fromUtf8(caso.mensagem))) << ex.what();
    }
    const QString log = e.Log(caso.arquivo);
    EXPECT_TRUE(log.startsWith("Erro: ")) << log.toStdString();
    EXPECT_TRUE(log.contains("\rSQL: \r")) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8(caso.trechoSql).replace(":schema", banco.Nome()))) << log.toStdString();
    auto c = TestDatabase::ConnectServer();
    EXPECT_FALSE(TabelaExiste(*c, banco.Nome(), "depois"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SchemaFalha,
    ::testing::Values(
        CasoFalha{"semChave",
                  [](Declaracoes &t) {
                      // Goes in at index 1, between cliente and pedido. Its only column is no key,
                      // which yields the empty PRIMARY KEY () that the server rejects as a syntax
                      // error.
                      auto *s = new TTabela(1);
                      s->Nome = "sem_chave";
                      s->AddCampo("x", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
                      t.emplace(t.begin() + 1, s);
                  },
                  "SQL_CriarTabela.txt", "TDB.CriarDB:\rTMysql.CriarTabela\r",
                  "CREATE TABLE `:schema`.`sem_chave` (\r\n`x` INT,\r\nPRIMARY KEY ()\r\n) ENGINE=InnoDB DEFAULT "
                  "CHARSET=utf8;"},
        CasoFalha{"chave", [](Declaracoes &t) { t[2]->ChavesEstrangeiras[0]->Par->CampoMestre = "naoExiste"; },
                  "SQL_CriarChaveEstrangeira.txt", "TDB.CriarDB:\rTMySQL.CriarChaveEstrangeira\r",
                  "ALTER TABLE `:schema`.item\r\n  ADD CONSTRAINT `fk_item_pedido`\r\n    FOREIGN KEY `fk_item_pedido` "
                  "(`idPedido`)\r\n"
                  "    REFERENCES `pedido` (`naoExiste`)\r\n    ON DELETE Cascade\r\n    ON UPDATE Cascade"},
        CasoFalha{"orfao",
                  [](Declaracoes &t) {
                      // The insert itself succeeds because foreign keys do not exist yet in this
                      // phase. The failure comes later, when the constraint is added and row 999
                      // has no parent in pedido.
                      t[2]->Extras << NovoExtra(TOrdemExecucao::oeDepoisDasTabelas, "SELECT 1 AS r", "r", "1",
                                                {"INSERT INTO `:schema`.item (idPedido) VALUES (999)"});
                  },
                  "SQL_CriarChaveEstrangeira.txt", "TDB.CriarDB:\rTMySQL.CriarChaveEstrangeira\r",
                  "ALTER TABLE `:schema`.item\r\n  ADD CONSTRAINT `fk_item_pedido`"},
        CasoFalha{"indice", [](Declaracoes &t) { t[1]->Indices[1]->AddCampo("naoExiste"); }, "SQL_CriarIndice.txt",
                  "TDB.CriarDB:\rTMySQL.CriarIndice\r",
                  "ALTER TABLE `:schema`.pedido\r\n  ADD INDEX `ix_pedido_valor` (`valor`, `naoExiste`)"},
        CasoFalha{"script",
                  [](Declaracoes &t) {
                      // The query's 'x' equals the expected text, so the script does run. An
                      // unknown column is an error even when the table is empty.
                      t[0]->Extras << NovoExtra(TOrdemExecucao::oeDepoisDasTabelas, "SELECT 'x' AS r", "r", "x",
                                                {"UPDATE `:schema`.cliente SET naoExiste = 1"});
                  },
                  "SQL_ExecutaExtras.txt", "TDB.CriarDB:\rTMysql.ExecutaExtras:\r",
                  "UPDATE `:schema`.cliente SET naoExiste = 1"},
        CasoFalha{"campoConsulta",
                  [](Declaracoes &t) {
                      // The query returns a column named outro while the extra asks for r. The run
                      // stops on reading the result, before "DO 0", so the log holds the query and
                      // not a script.
                      t[0]->Extras << NovoExtra(TOrdemExecucao::oeAntesDasTabelas, "SELECT 1 AS outro", "r", "1",
                                                {"DO 0"});
                  },
                  "SQL_ExecutaExtras.txt", "TDB.CriarDB:\rTMysql.ExecutaExtras:\rCampo 'r' não encontrado",
                  "SELECT 1 AS outro"}),
    [](const auto &info) { return std::string(info.param.nome); });
