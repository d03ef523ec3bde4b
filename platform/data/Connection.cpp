#include "Connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace data
{

DbError::DbError(unsigned code, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{
}

int Rows::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Rows::Value(int row, const QString &column) const
{
    const int c = ColumnIndex(column);
    if (c < 0 || row < 0 || row >= Data.size())
        return {};
    return Data[row][c];
}

Connection::Connection(QObject *parent) : QObject(parent)
{
}

Connection::~Connection()
{
    Disconnect();
}

void Connection::Fail() const
{
    if (!m_mysql)
        throw DbError(CR_SERVER_GONE_ERROR, QStringLiteral("Não há conexão com o banco de dados."));
    throw DbError(mysql_errno(m_mysql), QString::fromUtf8(mysql_error(m_mysql)));
}

void Connection::EnsureConnected() const
{
    if (!m_mysql)
        throw DbError(CR_SERVER_GONE_ERROR, QStringLiteral("Não há conexão com o banco de dados."));
}

void Connection::Connect()
{
    if (m_mysql)
        return;
    MYSQL *my = mysql_init(nullptr);
    if (!my)
        throw DbError(CR_OUT_OF_MEMORY, QStringLiteral("Sem memória para a conexão."));
    unsigned timeout = 30;
    mysql_optionsv(my, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_optionsv(my, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = Param("Server").isEmpty() ? QByteArray("localhost") : Param("Server").toUtf8();
    const QByteArray user = Param("User_Name").toUtf8();
    const QByteArray pass = Param("Password").toUtf8();
    const QByteArray db = Param("Database").toUtf8();
    const unsigned port = Param("Port").toUInt();
    if (!mysql_real_connect(my, host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), port, nullptr,
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        DbError err(mysql_errno(my), QString::fromUtf8(mysql_error(my)));
        mysql_close(my);
        throw err;
    }
    m_mysql = my;
    m_dirty = false;
    try {
        ApplySessionSettings();
    } catch (...) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
        throw;
    }
    Q_EMIT AfterConnect();
}

void Connection::ApplySessionSettings()
{
    mysql_autocommit(m_mysql, 0);
    Exec(QStringLiteral("SET NAMES utf8mb4"));
    Exec(QStringLiteral(
        "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
    Exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
}

void Connection::Disconnect()
{
    if (!m_mysql)
        return;
    mysql_rollback(m_mysql);
    mysql_close(m_mysql);
    m_mysql = nullptr;
    m_dirty = false;
}

void Connection::Commit()
{
    EnsureConnected();
    if (mysql_commit(m_mysql)) {
        const unsigned code = mysql_errno(m_mysql);
        if (IsConnectionLost(code))
            Lost(code, QString::fromUtf8(mysql_error(m_mysql)));
        Fail();
    }
    m_dirty = false;
}

void Connection::Rollback()
{
    EnsureConnected();
    m_dirty = false;
    if (mysql_rollback(m_mysql)) {
        const unsigned code = mysql_errno(m_mysql);
        if (IsConnectionLost(code)) {
            mysql_close(m_mysql);
            m_mysql = nullptr;
            if (m_autoReconnect)
                Connect();
            return; // nothing was left to undo
        }
        Fail();
    }
}

bool Connection::IsConnectionLost(unsigned code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == 1927 /* connection killed */
           || code == 4031 /* idle timeout */ || code == 1053 /* server shutdown */;
}

static bool IsReadOnly(const QByteArray &sql)
{
    const QByteArray head = sql.trimmed().left(8).toUpper();
    return head.startsWith("SELECT") || head.startsWith("SHOW") || head.startsWith("DESC") ||
           head.startsWith("EXPLAIN") || head.startsWith("SET ");
}

void Connection::MarkWrite(const QByteArray &sql)
{
    if (!IsReadOnly(sql))
        m_dirty = true;
}

void Connection::Lost(unsigned code, const QString &text)
{
    // The old session and whatever it had not committed are gone.
    if (m_mysql) {
        mysql_close(m_mysql);
        m_mysql = nullptr;
    }
    const bool hadWrites = m_dirty;
    m_dirty = false;
    if (!m_handlingLoss) {
        m_handlingLoss = true;
        try {
            Q_EMIT ConnectionLost();
            if (!m_mysql && m_autoReconnect)
                Connect();
        } catch (...) {
            m_handlingLoss = false;
            throw DbError(code, text);
        }
        m_handlingLoss = false;
        if (m_mysql)
            Q_EMIT ConnectionRestored();
    }
    if (hadWrites)
        throw DbError(
            code,
            QStringLiteral("A conexão com o servidor foi perdida e as alterações não confirmadas foram desfeitas.\r") +
                text);
    throw DbError(code, text);
}

void Connection::Send(const QByteArray &q, bool readOnly)
{
    EnsureConnected();
    if (mysql_real_query(m_mysql, q.constData(), q.size()) == 0) {
        MarkWrite(q);
        return;
    }
    const unsigned code = mysql_errno(m_mysql);
    if (!IsConnectionLost(code))
        Fail();
    const bool canRepeat = readOnly && !m_dirty;
    try {
        Lost(code, QString::fromUtf8(mysql_error(m_mysql)));
    } catch (const DbError &) {
        if (!canRepeat || !m_mysql)
            throw;
    }
    // Reconnected, and nothing was lost by repeating a read.
    if (mysql_real_query(m_mysql, q.constData(), q.size()))
        Fail();
}

quint64 Connection::Exec(const QString &sql)
{
    const QByteArray q = sql.toUtf8();
    Send(q, IsReadOnly(q));
    quint64 affected = 0;
    // Drain every result so the session stays usable (procedures, multi results).
    do {
        MYSQL_RES *res = mysql_store_result(m_mysql);
        if (res)
            mysql_free_result(res);
        else if (mysql_field_count(m_mysql) == 0)
            affected = mysql_affected_rows(m_mysql);
        else
            Fail();
    } while (mysql_next_result(m_mysql) == 0);
    if (mysql_errno(m_mysql))
        Fail();
    return affected;
}

static QVariant Convert(const MYSQL_FIELD &f, const char *v, unsigned long len)
{
    if (!v)
        return {};
    const QByteArray raw(v, int(len));
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        if (f.flags & UNSIGNED_FLAG)
            return raw.toULongLong();
        return raw.toLongLong();
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return raw.toDouble();
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: {
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: {
        const QDateTime dt =
            QDateTime::fromString(QString::fromLatin1(raw.left(19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
    }
    case MYSQL_TYPE_TIME:
        return QTime::fromString(QString::fromLatin1(raw.left(8)), QStringLiteral("HH:mm:ss"));
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        if (f.charsetnr == 63) // binary
            return raw;
        return QString::fromUtf8(raw);
    default:
        return QString::fromUtf8(raw);
    }
}

Rows ReadRows(MYSQL_RES *res)
{
    Rows rows;
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD *fields = mysql_fetch_fields(res);
    rows.Columns.reserve(int(n));
    for (unsigned i = 0; i < n; ++i)
        rows.Columns << QString::fromUtf8(fields[i].name);
    rows.Data.reserve(int(mysql_num_rows(res)));
    while (MYSQL_ROW r = mysql_fetch_row(res)) {
        const unsigned long *lens = mysql_fetch_lengths(res);
        QVariantList row;
        row.reserve(int(n));
        for (unsigned i = 0; i < n; ++i)
            row << Convert(fields[i], r[i], lens[i]);
        rows.Data << std::move(row);
    }
    return rows;
}

MYSQL_RES *Connection::OpenResult(const QString &sql, bool streaming)
{
    const QByteArray q = sql.toUtf8();
    Send(q, IsReadOnly(q));
    MYSQL_RES *res = streaming ? mysql_use_result(m_mysql) : mysql_store_result(m_mysql);
    if (!res && mysql_field_count(m_mysql) != 0)
        Fail();
    return res;
}

void Connection::EndResults()
{
    if (!m_mysql)
        return;
    while (mysql_next_result(m_mysql) == 0) {
        if (MYSQL_RES *extra = mysql_store_result(m_mysql))
            mysql_free_result(extra);
    }
}

Rows Connection::Query(const QString &sql)
{
    const QByteArray q = sql.toUtf8();
    Send(q, IsReadOnly(q));
    MYSQL_RES *res = mysql_store_result(m_mysql);
    if (!res) {
        if (mysql_field_count(m_mysql) != 0)
            Fail();
        while (mysql_next_result(m_mysql) == 0) {
        }
        return {};
    }
    Rows rows = ReadRows(res);
    mysql_free_result(res);
    while (mysql_next_result(m_mysql) == 0) {
        if (MYSQL_RES *extra = mysql_store_result(m_mysql))
            mysql_free_result(extra);
    }
    return rows;
}

QVariant Connection::Scalar(const QString &sql)
{
    const Rows rows = Query(sql);
    if (rows.Data.isEmpty() || rows.Data.first().isEmpty())
        return {};
    return rows.Data.first().first();
}

quint64 Connection::LastInsertId() const
{
    EnsureConnected();
    return mysql_insert_id(m_mysql);
}

static QByteArray EscapeBytes(st_mysql *my, const QByteArray &in);

QString Connection::Escape(const QString &text) const
{
    return QString::fromUtf8(EscapeBytes(m_mysql, text.toUtf8()));
}

QString Connection::QuoteBytes(const QByteArray &bytes) const
{
    // Binary bytes as a hexadecimal literal: no escaping to get wrong.
    if (bytes.isEmpty())
        return QStringLiteral("''");
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
}

unsigned long Connection::ServerVersionNumber() const
{
    EnsureConnected();
    return mysql_get_server_version(m_mysql);
}

static QByteArray EscapeBytes(st_mysql *m_mysql, const QByteArray &in)
{
    QByteArray out(in.size() * 2 + 1, Qt::Uninitialized);
    unsigned long n;
    if (m_mysql) {
        n = mysql_real_escape_string(m_mysql, out.data(), in.constData(), in.size());
    } else {
        // Without a session: the same escapes as the server's default (utf8mb4) rules.
        n = 0;
        for (char c : in) {
            const char *rep = nullptr;
            switch (c) {
            case '\0':
                rep = "\\0";
                break;
            case '\n':
                rep = "\\n";
                break;
            case '\r':
                rep = "\\r";
                break;
            case '\\':
                rep = "\\\\";
                break;
            case '\'':
                rep = "\\'";
                break;
            case '"':
                rep = "\\\"";
                break;
            case '\032':
                rep = "\\Z";
                break;
            default:
                break;
            }
            if (rep) {
                out[n++] = rep[0];
                out[n++] = rep[1];
            } else {
                out[n++] = c;
            }
        }
    }
    out.truncate(int(n));
    return out;
}

QString Connection::Quote(const QString &text) const
{
    return QLatin1Char('\'') + Escape(text) + QLatin1Char('\'');
}

QString Connection::ServerVersion() const
{
    EnsureConnected();
    return QString::fromUtf8(mysql_get_server_info(m_mysql));
}

unsigned long Connection::ThreadId() const
{
    EnsureConnected();
    return mysql_thread_id(m_mysql);
}

} // namespace data
