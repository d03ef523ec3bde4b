// One operator action's writes on a connection: Commit() makes them durable;
// leaving the scope any other way (an error, an early return) rolls them back,
// so nothing of a failed save is left pending for whatever commits next.
//
//     data::Transaction t(conexao);
//     ... writes ...
//     t.Commit();
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace data
{

class Connection;

class Transaction
{
public:
    // A null connection makes a guard that does nothing (forms without a query).
    explicit Transaction(Connection *connection) : m_connection(connection) {}
    explicit Transaction(Connection &connection) : m_connection(&connection) {}
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Rolls back unless committed; a session already gone has nothing to undo.
    ~Transaction();

    // Commits; on failure rolls back at once and throws the commit's error.
    void Commit();
    // The same, a commit of unknown outcome kept for owner's action
    // (Connection::Commit).
    void Commit(QObject *owner);
    // Rolls back now (the guard is then done).
    void Rollback();
    // Leaves the transaction as it is: the caller takes it over.
    void Release() { m_connection = nullptr; }

    bool Active() const { return m_connection != nullptr; }

private:
    Connection *m_connection;
};

// Runs one whole operator action (its reads, writes and commit) and, when
// another session's writes undid it (errors::Conflict: a deadlock, a lock wait
// that ran out, or on a cluster a row another node committed first), rolls
// back and runs it again, a few times in all, after a short random pause; the
// last conflict reaches the caller with its message. The action must start
// from what it reads, not from what an earlier attempt read.
void RepetirEmConflito(Connection &connection, const std::function<void()> &action, int attempts = 4);

// Makes two actions that would do the same thing conflict, on one server and
// across the nodes of a cluster: each writes the row `key` of `serializacao`
// (a row lock is local to a node, a written row is certified by all). The
// second waits for the first on one server, and on a cluster one of them is
// undone at commit (errors::Conflict). Call it before reading what the rule
// protects, at the same point in every action of the rule (after the row
// locks they all take, if any), and not before asking the operator anything.
// Several keys are written in ascending order.
void Serializar(Connection &connection, const QString &key);
void Serializar(Connection &connection, QStringList keys);

} // namespace data
