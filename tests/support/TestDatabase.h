// A fresh database on the private test server for one suite, dropped at the
// end. The server comes from the environment that scripts/test sets:
// OFFICE_TEST_DB_HOST, OFFICE_TEST_DB_PORT, OFFICE_TEST_DB_USER, OFFICE_TEST_DB_PASSWORD.
#pragma once

#include "Connection.h"

#include <QString>
#include <memory>
#include <thread>

namespace testsupport
{

struct ServerParams {
    QString Host, User, Password;
    int Port = 3306;
};

// The private server; GTEST_SKIP()s nothing: a missing server fails the test.
ServerParams TestServer();
// The second workstation's server: node 2 of the cluster when the tests run on
// one (OFFICE_TEST_DB_PORT_2, OFFICE_TEST_DB_HOST_2), else the same server.
ServerParams SecondServer();
bool SecondServerIsAnotherNode();
// The client port of node aNo (1 to 3) of the test cluster whose folder is
// OFFICE_TEST_CLUSTER_DIR (aPasta when given); 0 when there is none.
int PortaDoNo(int aNo, const QString &aPasta = QString());
// Points the program's installation settings (ESCRITORIO_DB_*) at the private
// server and the named database, as a first start reads them.
void ApontarInstalacao(const QString &banco);
bool TestServerConfigured();

// The keys the program hands out for the table start above lastFixed, so
// that the fixed keys a suite writes (up to it) never meet them, whatever
// order its tests run in. A structure change: it commits by itself.
void KeysAbove(data::Connection &c, const QString &table, qint64 lastFixed);

// Ends a session from another one, as the server does when it restarts or
// another workstation's update kills every other session.
void KillSession(unsigned long threadId);
// The same after a pause, from a thread of its own: a statement of the
// session started meanwhile dies midway. Join the thread afterwards.
std::thread KillSessionAfter(unsigned long threadId, int milliseconds);

// An account name of this process's own ("prefix_pid"): two runs sharing one
// server never drop or grant each other's account.
QString ContaDoProcesso(const QString &prefixo);

// While it lives, the connection works as the office's own account on its
// database: only the rights the start-up asks for, not the test server's root.
// The account is named after the prefix and the process (ContaDoProcesso).
// The connection gets its former account back, and the account is dropped, at the end.
class ContaDoEscritorio
{
public:
    ContaDoEscritorio(data::Connection &c, const QString &prefixo);
    ~ContaDoEscritorio();
    ContaDoEscritorio(const ContaDoEscritorio &) = delete;
    ContaDoEscritorio &operator=(const ContaDoEscritorio &) = delete;
    const QString &Usuario() const { return m_usuario; }

private:
    data::Connection &m_c;
    QString m_usuario, m_antigo, m_senhaAntiga;
};

class TestDatabase
{
public:
    // Creates a database named after the prefix, the process and a counter.
    explicit TestDatabase(const QString &prefix = QStringLiteral("t"));
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const QString &Name() const { return m_name; }
    // A new connection to this database (connected).
    std::unique_ptr<data::Connection> Connect() const;
    // The same through the second workstation's server (SecondServer).
    std::unique_ptr<data::Connection> ConnectSecond() const;
    // A new connection to the server without a default database (connected).
    static std::unique_ptr<data::Connection> ConnectServer();
    // Fills a connection's parameters for this database without connecting.
    void Configure(data::Connection &c) const;

private:
    QString m_name;
};

} // namespace testsupport
