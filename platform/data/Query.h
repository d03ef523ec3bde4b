// A dataset over an SQL statement of the connection. The text is kept as a list
// of lines (forms rebuild the filter slot, line 5); ":name" marks a parameter,
// bound as a quoted literal through the connection's quoting. Posts write the
// base table (the one after FROM) with INSERT, UPDATE of the changed columns
// matched by key and by what each changed column held when it was read, and
// DELETE by key.
#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "DataSource.h"

#include <QPointer>
#include <QStringList>

namespace data
{

class Param
{
public:
    explicit Param(const QString &name) : m_name(name) {}
    const QString &Name() const { return m_name; }
    const QVariant &Value() const { return m_value; }
    void SetValue(const QVariant &v) { m_value = v; }
    void Clear() { m_value = QVariant(); }
    bool IsNull() const { return !m_value.isValid(); }
    void SetAsString(const QString &v) { m_value = v; }
    void SetAsInteger(qint64 v) { m_value = v; }
    void SetAsFloat(double v) { m_value = v; }
    void SetAsCurrency(Currency v) { m_value = QVariant::fromValue(v); }
    void SetAsDate(const QDate &v) { m_value = v; }
    void SetAsDateTime(const QDateTime &v) { m_value = v; }
    void SetAsBoolean(bool v) { m_value = v; }
    QString AsString() const { return m_value.toString(); }
    qint64 AsInteger() const { return m_value.toLongLong(); }

private:
    QString m_name;
    QVariant m_value;
};

class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    Connection *GetConnection() const { return m_connection; }
    void SetConnection(Connection *c);

    // The statement's lines; changing them closes the query and re-reads the
    // parameter names (values of parameters of the same name are kept).
    const QStringList &SQL() const { return m_sql; }
    void SetSQL(const QStringList &lines);
    void SetSQLText(const QString &text) { SetSQL(text.split(QLatin1Char('\n'))); }
    QString SQLText() const { return m_sql.join(QLatin1Char('\n')); }
    // Changes one line (from 0), padding with empty lines as needed.
    void SetSQLLine(int index, const QString &line);
    // An open query reads the rows of other lines (another filter, say); when
    // they cannot be read (the server away, the condition refused) the lines
    // and the rows it had stay, open, and the error goes on. A closed one
    // takes the lines and opens.
    void ReopenWith(const QStringList &lines);

    // Parameters in order of first appearance.
    const std::vector<std::unique_ptr<Param>> &Params() const { return m_params; }
    Param *FindParam(const QString &name) const;
    // Throws "Parameter '<name>' not found".
    Param *ParamByName(const QString &name) const;
    // The statement with every parameter replaced by its literal.
    QString BoundSQL() const;

    // Runs a statement that returns no rows (the lines and parameters as for Open).
    quint64 ExecSQL();
    // The number of rows of the last ExecSQL.
    quint64 RowsAffected() const { return m_rowsAffected; }

    // The table posts write; defaults to the first name after FROM.
    QString UpdatingTable() const;
    void SetUpdatingTable(const QString &table) { m_updatingTable = table; }
    // With persistent fields declared, whether result columns without a field
    // still get default fields (appended after the declared ones).
    void SetDefaultFieldsForUndeclared(bool on) { m_defaultForUndeclared = on; }
    // After a post, read the written row back (server defaults and generated
    // values); on by default.
    void SetRefreshAfterPost(bool on) { m_refreshAfterPost = on; }

    // Master-detail: the parameters named like fields of the master follow the
    // master's current record; the query reopens when the master scrolls.
    void SetMasterSource(DataSource *master);
    DataSource *MasterSource() const { return m_master; }
    // Master fields to follow, separated by ';' (empty: every parameter that
    // has a field of the same name in the master).
    void SetMasterFields(const QString &names) { m_masterFields = names; }
    // Detail by index: without parameters, only the rows whose detail fields
    // (separated by ';') equal the master fields are kept ("idEmpresa" for
    // master field "idPessoa").
    void SetDetailFields(const QString &names) { m_detailFields = names; }

    // Refresh keeps the current record when its key is still present.
    void Refresh() override;
    // Adds the rows of sql to those held, as an open would have read them:
    // sql returns the query's columns in its order (the query's own select
    // on another condition, say, ":name" bound as the query's parameters).
    // A row read on its key that left the query's conditions so stays
    // shown until the next open or Refresh. The first row added becomes
    // the current one; answers how many were added (0: none, nothing moves).
    int AddRows(const QString &sql);
    // Reads row b again by its key through the query's own statement, joined
    // and computed columns included, as an open would show it now; the row
    // keeps its place. False (the row as it was) when the statement no longer
    // returns it, the query has no key, or the row is being edited.
    bool RefreshRecord(Bookmark b);
    // The same through another statement with the query's columns in its
    // order (the query's own text on another condition, say), ":name" bound
    // as the query's parameters.
    bool RefreshRecord(Bookmark b, const QString &sql);

    // An edit is written only over what it was read from: a changed column
    // that another session changed meanwhile to something else (as the
    // server compares, under the column's type and collation) refuses the
    // post with a conflict (EditConflict, errors::Deadlock), the record left
    // in edit. Whether the last post was refused so, and the labels of the
    // fields that met another's change; taking it forgets it.
    bool TakeEditConflict();
    const QStringList &ConflictLabels() const { return m_conflictLabels; }
    // The current row's columns of the table posts write, read again by its
    // key in that table (whatever the statement's conditions say now); the
    // joined and computed columns stay as read. False when the row is no
    // longer stored.
    bool ReadStoredRow();

protected:
    void DoOpen() override;
    void DoClose() override;
    void ApplyInsert() override;
    void ApplyUpdate() override;
    void ApplyDelete() override;

private:
    void ParseParams();
    void MasterChanged();
    void ApplyMasterParams();
    void ReadResult(Result &res);
    void BuildFields(const Result &res);
    // An answer read through a temporary table (an order on a joined column, a
    // materialised IN) names the table but carries no key or auto-increment
    // flag: the table's own description gives them then.
    void KeyFromTable();
    // The database named with the table ("outra" of "outra.tabela"), empty when none.
    QString NamedDatabase() const;
    // The table posts write, with the database its columns came from.
    QString Target() const;
    // Runs a post's statement; a character the column cannot hold is named by its field.
    quint64 Write(const QString &sql);
    QString Literal(const Field *f, const QVariant &v) const;
    QString KeyWhere() const;
    // The condition that the column of f still holds what this edit read for
    // it (old), or already the value it writes.
    QString StillAsRead(const Field *f, const QVariant &old, const QVariant &typed) const;
    // After an update that matched nothing: the row gone, or the fields
    // whose stored value is neither what was read nor what was written.
    [[noreturn]] void RefuseUpdate(const QString &keyWhere, const QList<const Field *> &fields,
                                   const QStringList &guards);
    void ReadBack(const QString &where);
    Connection &Conn() const;

    QPointer<Connection> m_connection;
    QStringList m_sql;
    std::vector<std::unique_ptr<Param>> m_params;
    quint64 m_rowsAffected = 0;
    QString m_updatingTable;
    QString m_targetDatabase; // of the base table's columns, from the result's metadata
    bool m_defaultForUndeclared = true;
    bool m_refreshAfterPost = true;
    QPointer<DataSource> m_master;
    QString m_masterFields;
    QString m_detailFields;
    QList<QByteArray> m_range; // master values of the detail fields, as stored text
    QList<QVariant> m_rangeValues;
    QMetaObject::Connection m_masterLink, m_masterLink2, m_masterLink3;
    QMetaObject::Connection m_transactionLink;
    std::vector<int> m_resultColumn; // store column -> result column
    int m_persistentCount = 0;       // fields declared before the first open
    bool m_persistentKnown = false;
    // The key and auto-increment columns of the table last described (Target()).
    QString m_describedTable;
    QStringList m_describedKey;
    QString m_describedAutoInc;
    bool m_editConflict = false;
    QStringList m_conflictLabels;
};

// A post refused because another session changed what it writes since it was
// read: a conflict (errors::Deadlock), as the forms' saves already handle.
class EditConflict : public DbError
{
public:
    explicit EditConflict(const QStringList &labels);
    const QStringList &Labels() const { return m_labels; }

private:
    QStringList m_labels;
};

} // namespace data
