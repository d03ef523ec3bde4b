#include "Transaction.h"

#include "Connection.h"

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
    if (!m_connection)
        return;
    m_connection->Commit(); // on failure the destructor rolls back
    m_connection = nullptr;
}

void Transaction::Rollback()
{
    Connection *c = m_connection;
    m_connection = nullptr;
    if (c)
        c->Rollback();
}

} // namespace data
