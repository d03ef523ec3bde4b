/*
 * Gives a test its own database on the server named by the environment, along with connections, a
 * restricted account and ways to kill sessions. The environment is read afresh at each call, and
 * Fill copies the resulting ServerParams into a connection before it connects. TestDatabase
 * creates and drops its database through short-lived connections that have no default database,
 * while Connect and ConnectSecond open sessions inside it. ContaDoEscritorio borrows a caller's
 * connection, switches its login and puts the old one back when destroyed.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace testsupport
{

void ApontarInstalacao(const QString &banco)
{
    // The variables belong to the whole process: they stay set after the calling test, until
    // another call replaces them.
    const ServerParams s = TestServer();
    qputenv("ESCRITORIO_DB_HOST", s.Host.toUtf8());
    qputenv("ESCRITORIO_DB_PORT", QByteArray::number(s.Port));
    qputenv("ESCRITORIO_DB_NAME", banco.toUtf8());
    qputenv("ESCRITORIO_DB_USER", s.User.toUtf8());
    qputenv("ESCRITORIO_DB_PASSWORD", s.Password.toUtf8());
}

bool TestServerConfigured()
{
    return qEnvironmentVariableIsSet("OFFICE_TEST_DB_PORT");
}

ServerParams TestServer()
{
    ServerParams p;
    p.Host = qEnvironmentVariable("OFFICE_TEST_DB_HOST", QStringLiteral("127.0.0.1"));
    p.Port = qEnvironmentVariableIntValue("OFFICE_TEST_DB_PORT");
    // The integer reader gives 0 both for an unset variable and for text that is no number, so
    // either case ends up on 3306.
    if (p.Port == 0)
        p.Port = 3306;
    p.User = qEnvironmentVariable("OFFICE_TEST_DB_USER", QStringLiteral("root"));
    p.Password = qEnvironmentVariable("OFFICE_TEST_DB_PASSWORD");
    return p;
}

ServerParams SecondServer()
{
    // The second port alone decides. Once it is set, a missing second host falls back to the first
    // server's host, and user and password are shared by both.
    if (!SecondServerIsAnotherNode())
        return TestServer();
    ServerParams p = TestServer();
    p.Host = qEnvironmentVariable("OFFICE_TEST_DB_HOST_2", p.Host);
    p.Port = qEnvironmentVariableIntValue("OFFICE_TEST_DB_PORT_2");
    return p;
}

bool SecondServerIsAnotherNode()
{
    return qEnvironmentVariableIntValue("OFFICE_TEST_DB_PORT_2") > 0;
}

int PortaDoNo(int aNo, const QString &aPasta)
{
    const QString pasta = aPasta.isEmpty() ? qEnvironmentVariable("OFFICE_TEST_CLUSTER_DIR") : aPasta;
    if (pasta.isEmpty())
        return 0;
    // The file holds fields separated by spaces, and only the first counts: "3307 4567" gives
    // 3307. A file that can't be opened, or a first field that is no number, gives 0, the same
    // answer as no cluster.
    QFile f(QStringLiteral("%1/node%2/ports").arg(pasta).arg(aNo));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0).toInt() : 0;
}

// An empty database name leaves the session without a default database, which is what creating,
// dropping and granting from outside need.
static void Fill(data::Connection &c, const QString &database, const ServerParams &p = TestServer())
{
    c.SetParam(QStringLiteral("Server"), p.Host);
    c.SetParam(QStringLiteral("Port"), QString::number(p.Port));
    c.SetParam(QStringLiteral("User_Name"), p.User);
    c.SetParam(QStringLiteral("Password"), p.Password);
    c.SetParam(QStringLiteral("Database"), database);
}

void KeysAbove(data::Connection &c, const QString &table, qint64 lastFixed)
{
    // Never below the keys stored already: the server keeps it above them.
    c.Exec(QStringLiteral("ALTER TABLE `%1` AUTO_INCREMENT = %2").arg(table).arg(lastFixed + 1));
}

void KillSession(unsigned long threadId)
{
    TestDatabase::ConnectServer()->Exec(QStringLiteral("KILL %1").arg(threadId));
}

std::thread KillSessionAfter(unsigned long threadId, int milliseconds)
{
    return std::thread([threadId, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // An exception that leaves a thread's function ends the whole process through
        // std::terminate, so a failed kill has to stop here.
        try {
            KillSession(threadId);
        } catch (const data::DbError &) {
            // The session ended already: the test finds that out by itself.
        }
    });
}

std::unique_ptr<data::Connection> TestDatabase::ConnectSecond() const
{
    auto c = std::make_unique<data::Connection>();
    Fill(*c, m_name, SecondServer());
    // Another node applies the database's creation a moment after the first.
    for (int tentativa = 0;; ++tentativa) {
        try {
            c->Connect();
            return c;
        } catch (const data::DbError &e) {
            // Only an unknown database is worth waiting for; other errors reach the caller at
            // once. Attempts run from 0 to 100, so there are at most 100 pauses of 50 ms, about
            // five seconds besides the connection times.
            if (e.Code() != data::errors::UnknownDatabase || tentativa == 100)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::unique_ptr<data::Connection> TestDatabase::ConnectServer()
{
    auto c = std::make_unique<data::Connection>();
    Fill(*c, QString());
    c->Connect();
    return c;
}

TestDatabase::TestDatabase(const QString &prefix)
{
    // Shared by all instances in the process, so two databases with the same prefix still get
    // different names.
    static QAtomicInt counter;
    QString exe = QCoreApplication::applicationName();
    if (exe.isEmpty())
        exe = QStringLiteral("x");
    exe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    // With prefix "t", application "db-tests" and process 4242, the first name is
    // "t_db_tests_4242_0". The application name is cut to 20 characters to keep the whole short of
    // the server's limit on identifiers.
    m_name = QStringLiteral("%1_%2_%3_%4")
                 .arg(prefix, exe.left(20))
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1));
    auto c = ConnectServer();
    // Process ids come round again, so a run that died may have left a database of this very name.
    c->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    c->Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(m_name));
}

TestDatabase::~TestDatabase()
{
    // A destructor must not let an exception out, so a failed drop is recorded as a test failure
    // instead.
    try {
        auto c = ConnectServer();
        c->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    } catch (const std::exception &e) {
        ADD_FAILURE() << "could not drop test database: " << e.what();
    }
}

void TestDatabase::Configure(data::Connection &c) const
{
    Fill(c, m_name);
}

std::unique_ptr<data::Connection> TestDatabase::Connect() const
{
    auto c = std::make_unique<data::Connection>();
    Configure(*c);
    c->Connect();
    return c;
}

QString ContaDoProcesso(const QString &prefixo)
{
    return QStringLiteral("%1_%2").arg(prefixo).arg(QCoreApplication::applicationPid());
}

namespace
{

// On the test cluster a grant reaches the other nodes a moment after the
// first: the account is used once every node that serves has applied it.
void EsperarANosNos(const QString &usuario)
{
    for (int no = 1; no <= 3; ++no) {
        ServerParams p = TestServer();
        p.Port = PortaDoNo(no);
        // Without a cluster folder each port is 0, so all three nodes are passed over and the wait
        // costs nothing.
        if (p.Port <= 0)
            continue;
        data::Connection raiz;
        Fill(raiz, QString(), p);
        raiz.SetParam(QStringLiteral("ConnectTimeout"), QStringLiteral("5"));
        raiz.SetAutoReconnect(false);
        try {
            raiz.Connect();
            const QString tem = QStringLiteral("SELECT COUNT(*) FROM mysql.db WHERE User = '%1'").arg(usuario);
            // A grant on a whole database adds a row to mysql.db, so the count turns positive once
            // this node has applied it. After 200 pauses of 50 ms, about ten seconds, the wait
            // ends without an error.
            for (int i = 0; i < 200 && raiz.Scalar(tem).toInt() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } catch (const data::DbError &) {
            // A node stopped or not serving: nobody logs in there now.
        }
    }
}

} // namespace

ContaDoEscritorio::ContaDoEscritorio(data::Connection &c, const QString &prefixo)
    : m_c(c), m_usuario(ContaDoProcesso(prefixo)), m_antigo(c.Param(QStringLiteral("User_Name"))),
      m_senhaAntiga(c.Param(QStringLiteral("Password")))
{
    const QString &usuario = m_usuario;
    auto s = TestDatabase::ConnectServer();
    // An account left under the same name would make CREATE USER fail. QString::arg replaces only
    // a percent sign followed by a digit, so the host '%' reaches the server as it stands.
    s->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(usuario));
    s->Exec(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'Op-12345'").arg(usuario));
    s->Exec(QStringLiteral("GRANT ALTER, ALTER ROUTINE, CREATE, CREATE ROUTINE, CREATE TEMPORARY TABLES, CREATE VIEW, "
                           "DELETE, DROP, EXECUTE, INDEX, INSERT, LOCK TABLES, SELECT, SHOW VIEW, TRIGGER, UPDATE "
                           "ON `%1`.* TO '%2'@'%'")
                .arg(c.Param(QStringLiteral("Database")), usuario));
    s->Commit();
    EsperarANosNos(usuario);
    // The server checks the login when a session opens, so the new account needs a reconnect.
    // Whatever belonged to the old session, such as temporary tables or uncommitted work, is gone
    // afterwards.
    c.Disconnect();
    c.SetParam(QStringLiteral("User_Name"), usuario);
    c.SetParam(QStringLiteral("Password"), QStringLiteral("Op-12345"));
    c.Connect();
}

ContaDoEscritorio::~ContaDoEscritorio()
{
    // The borrowed connection must outlive this object. It returns to its former account first, so
    // that no session of its own still uses the account being dropped.
    m_c.Disconnect();
    m_c.SetParam(QStringLiteral("User_Name"), m_antigo);
    m_c.SetParam(QStringLiteral("Password"), m_senhaAntiga);
    m_c.Connect();
    TestDatabase::ConnectServer()->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_usuario));
}

} // namespace testsupport
