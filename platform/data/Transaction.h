// One operator action's writes on a connection: Commit() makes them durable;
// leaving the scope any other way (an error, an early return) rolls them back,
// so nothing of a failed save is left pending for whatever commits next.
//
//     data::Transaction t(conexao);
//     ... writes ...
//     t.Commit();
#pragma once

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
    // Rolls back now (the guard is then done).
    void Rollback();
    // Leaves the transaction as it is: the caller takes it over.
    void Release() { m_connection = nullptr; }

    bool Active() const { return m_connection != nullptr; }

private:
    Connection *m_connection;
};

} // namespace data
