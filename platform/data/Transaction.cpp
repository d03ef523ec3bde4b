#include "Transaction.h"

#include "Connection.h"

#include <QRandomGenerator>
#include <QThread>

namespace data
{

Transaction::~Transaction()
{
    if (!m_connection)
        return;
    try {
        m_connection->Rollback();
    } catch (const std::exception &) {
        // The session is gone: the server dropped the transaction itself.
    }
}

void Transaction::Commit()
{
    Commit(nullptr);
}

void Transaction::Commit(QObject *owner)
{
    if (!m_connection)
        return;
    m_connection->Commit(owner); // on failure the destructor rolls back
    m_connection = nullptr;
}

void Transaction::Rollback()
{
    Connection *c = m_connection;
    m_connection = nullptr;
    if (c)
        c->Rollback();
}

void RepetirEmConflito(Connection &connection, const std::function<void()> &action, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return;
        } catch (const DbError &e) {
            if (!errors::Conflict(e.Code()) || attempt >= attempts)
                throw;
        }
        connection.Rollback();
        // Two sessions that undid each other would meet again at once.
        QThread::msleep(QRandomGenerator::global()->bounded(20u, 80u) * unsigned(attempt));
    }
}

void Serializar(Connection &connection, const QString &key)
{
    Serializar(connection, QStringList{key});
}

void Serializar(Connection &connection, QStringList keys)
{
    if (keys.isEmpty())
        return;
    // One order for everyone: two actions that share several rows never
    // hold one each while waiting for the other's.
    keys.sort();
    keys.removeDuplicates();
    QStringList rows;
    for (const QString &key : keys)
        rows << QStringLiteral("(%1, 1)").arg(connection.Quote(key));
    const QString sql = QStringLiteral("INSERT INTO serializacao (chave, vezes) VALUES ") +
                        rows.join(QLatin1Char(',')) + QStringLiteral(" ON DUPLICATE KEY UPDATE vezes = vezes + 1");
    try {
        connection.Exec(sql);
    } catch (const DbError &e) {
        if (e.Code() != errors::NoSuchTable)
            throw;
        // A database made before the table (the upgrade that would create it
        // runs under the workstation lock, which itself needs it). Nothing is
        // pending yet: this is the transaction's first statement.
        connection.Exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS serializacao (chave VARCHAR(150) NOT NULL PRIMARY KEY, "
                           "vezes BIGINT NOT NULL DEFAULT 0, servidor VARCHAR(100) NULL, vida DATETIME NULL) "
                           "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
        connection.Exec(sql);
    }
}

} // namespace data
