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

namespace data {

// A server or client error, with the server's code and text.
class DbError : public std::runtime_error {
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

class Connection : public QObject {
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

    // A text as an SQL literal: escaped as mysql_real_escape_string does, in quotes.
    QString Quote(const QString &text) const;
    // Escapes without the surrounding quotes.
    QString Escape(const QString &text) const;

    QString ServerVersion() const;
    unsigned long ThreadId() const;
    st_mysql *Handle() const { return m_mysql; }

    // Throws DbError with the session's last error.
    [[noreturn]] void Fail() const;
    void EnsureConnected() const;

Q_SIGNALS:
    void AfterConnect();

private:
    void ApplySessionSettings();

    QMap<QString, QString> m_params;
    st_mysql *m_mysql = nullptr;
};

// Reads all rows of a result set into Rows.
Rows ReadRows(st_mysql_res *res);

} // namespace data
