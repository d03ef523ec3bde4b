// One MySQL/MariaDB session over the C API. Autocommit is off: every write
// becomes durable only through Commit().
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <stdexcept>

struct st_mysql;
struct st_mysql_res;

namespace data
{

// A server or client error, with the server's code and text.
class DbError : public std::runtime_error
{
public:
    DbError(unsigned code, const QString &message);
    unsigned Code() const { return m_code; }
    QString Message() const { return m_message; }

private:
    unsigned m_code;
    QString m_message;
};

// A fully read result: column names and rows of values typed after the
// column metadata (NULL is an invalid QVariant).
struct Rows {
    QStringList Columns;
    QList<QVariantList> Data;
    int ColumnIndex(const QString &name) const; // case-insensitive, -1 when absent
    QVariant Value(int row, const QString &column) const;
    bool IsEmpty() const { return Data.isEmpty(); }
};

class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Named parameters: "Server", "Port", "Database", "User_Name", "Password".
    QMap<QString, QString> &Params() { return m_params; }
    const QMap<QString, QString> &Params() const { return m_params; }
    void SetParam(const QString &name, const QString &value) { m_params[name] = value; }
    QString Param(const QString &name) const { return m_params.value(name); }

    void Connect();
    // Closing with a transaction open rolls it back.
    void Disconnect();
    bool Connected() const { return m_mysql != nullptr; }

    void Commit();
    void Rollback();

    // Runs one statement; returns the number of affected rows.
    quint64 Exec(const QString &sql);
    // Runs a statement that returns rows and reads them all.
    Rows Query(const QString &sql);
    // The first column of the first row, or an invalid value when no row.
    QVariant Scalar(const QString &sql);
    quint64 LastInsertId() const;

    // Runs a statement that returns rows and hands over its result set
    // (mysql_use_result when streaming: read it to the end before anything else).
    // The caller frees it with mysql_free_result, then calls EndResults().
    st_mysql_res *OpenResult(const QString &sql, bool streaming);
    void EndResults();

    // A text as an SQL literal: escaped as mysql_real_escape_string does, in quotes.
    // The one quoting routine of the program.
    QString Quote(const QString &text) const;
    // Bytes (binary columns) as an SQL literal.
    QString QuoteBytes(const QByteArray &bytes) const;
    // Escapes without the surrounding quotes.
    QString Escape(const QString &text) const;

    // VERSION() as the server reports it ("10.11.6-MariaDB-0+deb12u1").
    QString ServerVersion() const;
    // major*10000 + minor*100 + patch (100611).
    unsigned long ServerVersionNumber() const;
    unsigned long ThreadId() const;
    st_mysql *Handle() const { return m_mysql; }

    // Throws DbError with the session's last error.
    [[noreturn]] void Fail() const;
    void EnsureConnected() const;

    // Whether a lost session is connected again by itself (after the
    // ConnectionLost handlers ran and did not reconnect). On by default.
    // Never MYSQL_OPT_RECONNECT: a new session gets the settings applied again.
    bool AutoReconnect() const { return m_autoReconnect; }
    void SetAutoReconnect(bool on) { m_autoReconnect = on; }
    // A write ran since the last commit or rollback.
    bool InTransaction() const { return m_dirty; }

    // True for the error codes of a session that is gone (2006, 2013, 1927, 4031).
    static bool IsConnectionLost(unsigned code);

Q_SIGNALS:
    // After every connect, the session settings already applied.
    void AfterConnect();
    // The session was found gone; handlers may ask the operator and Connect().
    void ConnectionLost();
    // A lost session was connected again (after AfterConnect).
    void ConnectionRestored();

private:
    void ApplySessionSettings();
    // Sends a statement; on a lost session reconnects and, when nothing
    // uncommitted was lost and the statement only reads, sends it again.
    void Send(const QByteArray &sql, bool readOnly);
    void MarkWrite(const QByteArray &sql);
    [[noreturn]] void Lost(unsigned code, const QString &text);

    QMap<QString, QString> m_params;
    st_mysql *m_mysql = nullptr;
    bool m_autoReconnect = true;
    bool m_dirty = false;
    bool m_handlingLoss = false;
};

// Reads all rows of a result set into Rows.
Rows ReadRows(st_mysql_res *res);

} // namespace data
