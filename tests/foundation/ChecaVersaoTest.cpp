/*
 * Checks what the program asks of its database: the server's version, the rights of the connected
 * account and the program version recorded in the configuration table, along with the access code
 * of a day. The first three tests work on plain texts and dates and need no server. The others
 * have a database as a fixture member; one fixture also creates server accounts and removes them,
 * and the other writes configuration rows before asking ChecaVersaoSistema for its answer.
 */
#include "UChecaVersao.h"
#include "UCripto.h"
#include "UFuncoesBD.h"

#include "Connection.h"
#include "ScriptedPrompts.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace data;
using testsupport::ScriptedPrompts;
using testsupport::TestDatabase;

namespace
{

TEST(ChecaVersao, VersionTextsOfServers)
{
    // The flag tells whether the text reaches 5.5, the lowest version compared against below.
    const std::pair<const char *, bool> versoes[] = {
        {"10.11.6-MariaDB-0+deb12u1", true},
        {"10.11.6-MariaDB", true},
        {"5.5.62-log", true},
        {"5.5", true},
        {"5.7.44", true},
        {"8.0.36-0ubuntu0.22.04.1", true},
        {"5.5.5-10.11.6-MariaDB", true},
        {"5.1.73-community", false},
        {"5.4.99", false},
        {"4.1.22", false},
    };
    for (const auto &[texto, aceita] : versoes)
        EXPECT_EQ(CompararNumerosVersao(NumerosVersao(texto), {5, 5, 0, 0}) >= 0, aceita) << texto;
    // Reading stops where the dotted number ends, so the 0 and the 12 of the package suffix are
    // not taken as version parts.
    EXPECT_EQ(NumerosVersao("10.11.6-MariaDB-0+deb12u1"), (QList<int>{10, 11, 6}));
    EXPECT_TRUE(NumerosVersao("MariaDB").isEmpty());
    // Missing parts count as zero, which is why a bare "5.5" passes against 5.5.0.0.
    EXPECT_EQ(CompararNumerosVersao({1, 2}, {1, 2, 0, 0}), 0);
    // Parts compare as numbers; as text, "10" would sort before "9".
    EXPECT_EQ(CompararNumerosVersao({1, 10}, {1, 9}), 1);
}

TEST(ChecaVersao, GrantRows)
{
    const QString todos =
        "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, ALTER, CREATE TEMPORARY TABLES, "
        "LOCK TABLES, EXECUTE, CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, TRIGGER ON `db`.* TO `u`@`%`";
    EXPECT_TRUE(GrantPermiteAtualizar(todos));
    // One missing right is enough for a refusal.
    EXPECT_FALSE(GrantPermiteAtualizar(QString(todos).replace(", TRIGGER", "")));
    EXPECT_TRUE(GrantPermiteAtualizar("grant all privileges on `db`.* to `u`@`localhost`"));
    // USAGE grants no rights at all; it only says that the account exists.
    EXPECT_FALSE(GrantPermiteAtualizar("GRANT USAGE ON *.* TO `u`@`localhost`"));
}

TEST(ChecaVersao, AccessCodeOfADay)
{
    const QString a = GerarCodigoAcesso(QDate(2024, 3, 5));
    EXPECT_FALSE(a.isEmpty());
    // The conversion is used only to show that the code consists of digits.
    bool numero = false;
    a.toLongLong(&numero);
    EXPECT_TRUE(numero) << a.toStdString();
    EXPECT_EQ(GerarCodigoAcesso(QDate(2024, 3, 5)), a);
    EXPECT_NE(GerarCodigoAcesso(QDate(2024, 3, 6)), a);
    EXPECT_EQ(GerarCodigoAcesso(), GerarCodigoAcesso(QDate::currentDate()));
    // Keyed by the installation's secret: another installation gets another code.
    DefinirSegredoCripto("instalacao-um");
    const QString um = GerarCodigoAcesso(QDate(2024, 3, 5));
    DefinirSegredoCripto("instalacao-dois");
    const QString dois = GerarCodigoAcesso(QDate(2024, 3, 5));
    // The secret is shared by the whole process, so it is reset to keep the codes of later tests
    // unaffected.
    DefinirSegredoCripto({});
    EXPECT_NE(um, dois);
    EXPECT_EQ(um.size(), 8);
}

// Accounts the server knows by name and host, as an office's installation creates them.
struct Contas : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> root = TestDatabase::ConnectServer();
    QStringList criadas;

    // `grant` is a GRANT without its TO part, with %1 where the database name goes. An account
    // left by an interrupted run is dropped first, or CREATE USER would fail.
    std::unique_ptr<Connection> ComoUsuario(const QString &nome, const QString &grant)
    {
        const QString conta = QString("'%1'@'127.0.0.1'").arg(nome);
        root->Exec("DROP USER IF EXISTS " + conta);
        root->Exec("CREATE USER " + conta + " IDENTIFIED BY 'segredo'");
        root->Exec(QString(grant).arg(db.Name()) + " TO " + conta);
        criadas << conta;
        auto c = std::make_unique<Connection>();
        db.Configure(*c);
        // Must match the host in the account name, since the server picks the account by user and
        // host together.
        c->SetParam("Server", "127.0.0.1");
        c->SetParam("User_Name", nome);
        c->SetParam("Password", "segredo");
        c->Connect();
        return c;
    }

    // Accounts belong to the server, not to the test database, so they have to be dropped one by
    // one.
    void TearDown() override
    {
        for (const QString &c : criadas)
            root->Exec("DROP USER IF EXISTS " + c);
    }
};

TEST_F(Contas, ServerVersionAndGrantsOfTheConnectedAccount)
{
    auto conn = db.Connect();
    EXPECT_TRUE(ChecaVersaoMySQL(*conn)) << conn->ServerVersion().toStdString();
    EXPECT_TRUE(ChecaPermissoesMySQL(*conn)); // root

    // The process id keeps account names apart when test programs run at the same time against one
    // server.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    auto total = ComoUsuario("oper_all" + pid, "GRANT ALL PRIVILEGES ON `%1`.*");
    EXPECT_TRUE(ChecaPermissoesMySQL(*total)); // its first row is a bare usage grant
    auto restrito = ComoUsuario("oper_ro" + pid, "GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.*");
    // Can change data but not tables: CREATE, ALTER, DROP and the like are missing.
    EXPECT_FALSE(ChecaPermissoesMySQL(*restrito));
    EXPECT_TRUE(ChecaVersaoMySQL(*restrito));
}

struct VersaoSistema : ::testing::Test {
    TestDatabase db;
    std::unique_ptr<Connection> conn = db.Connect();

    // An empty `gravada` writes no VersaoAtual row, but does not remove one from an earlier call
    // either.
    void Config(int qtd, int id, int versaoBD, const QString &gravada)
    {
        conn->Exec("CREATE TABLE IF NOT EXISTS configuracoes (grupo VARCHAR(50) NOT NULL, chave VARCHAR(50) NOT NULL, "
                   "valor VARCHAR(5000) NOT NULL, PRIMARY KEY (grupo, chave)) ENGINE=InnoDB");
        SetConfig("MYSQL", "QTDESERV", qtd, *conn);
        SetConfig("MYSQL", "IDSERV", id, *conn);
        SetConfig("MYSQL", "VERSAO_BD", versaoBD, *conn);
        if (!gravada.isEmpty())
            SetConfig("LRVT", "VersaoAtual", gravada, *conn);
        // Committed because the check can close the connection, and uncommitted rows would be lost
        // with it.
        conn->Commit();
    }
};

TEST_F(VersaoSistema, AnswersFromTheRecordedVersions)
{
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.1"), VersaoAtualizar) << "empty database";
    // The connection is closed after this answer, so it has to be opened again before Config can
    // write.
    EXPECT_FALSE(conn->Connected());
    conn->Connect();

    Config(2, 2, 70, "");
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.1"), VersaoAguardar) << "no recorded version, secondary";
    conn->Connect();
    Config(2, 2, 70, "2.0.0.0");
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.1"), VersaoAguardar);
    conn->Connect();
    // Only the server id differs from the case above: with the same versions, id 2 is told to wait
    // and id 1 to upgrade.
    Config(2, 1, 70, "2.0.0.0");
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.1"), VersaoAtualizar);
    conn->Connect();
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.0"), VersaoIgual);
    {
        ScriptedPrompts prompts;
        prompts.ExpectMessage("é diferente da Versão do Banco de Dados(2.0.0.0).");
        EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "1.9.9.9"), VersaoBancoMaisNova);
        EXPECT_EQ(prompts.Shown().last().Flags, ui::MbIconWarning);
    }
}

// A failed login must not be taken for an empty database, whose answer is VersaoAtualizar.
TEST_F(VersaoSistema, AFailedCheckIsAnErrorNotAnUpgrade)
{
    ScriptedPrompts prompts;
    prompts.ExpectMessage("Não foi possível verificar a versão do banco de dados.");
    conn->SetParam("Password", "senha errada");
    conn->SetParam("User_Name", "ninguem");
    EXPECT_EQ(ChecaVersaoSistema("LRVT", *conn, 79, "2.0.0.1"), VersaoErro);
}

} // namespace
