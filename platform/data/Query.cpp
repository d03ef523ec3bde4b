/*
 * Runs SQL with named parameters against a MySQL or MariaDB server and holds the result as an
 * editable data set. Opening takes the master's values, binds the parameters, reads the rows, and
 * matches result columns to fields, marking those that belong to the table being written. Posts
 * and deletes become INSERT, UPDATE or DELETE on that one table, with stored rows found through
 * the key fields' old values. The parameters and range values are shared state: a move of the
 * master rewrites them and reads the rows again. The paths that reopen an active query set the old
 * rows aside first and put them back when reading fails.
 */
#include "Query.h"
#include "Connection.h"
#include "DataSource.h"

#include <mysql.h>

#include <QScopeGuard>
#include <cstring>

namespace data
{

namespace
{

// A backtick inside the name is doubled so it cannot end the quoting: a`b becomes `a``b`. A dotted
// name would come out as one identifier, which is why Target quotes database and table apart.
QString Ident(const QString &name)
{
    return QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
}

// Letters are Unicode letters, so accented parameter and table names are taken whole. Any other
// sign, a dollar or a hyphen for instance, ends the name.
bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks an SQL text outside quotes and comments; calls fn(pos, name, length)
// for each ":name". Returns the text rebuilt with each parameter replaced by
// what fn answers (when rebuilding).
QString ScanParams(const QString &sql, const std::function<QString(const QString &)> &fn)
{
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text is copied as it stands, so the colon in '10:30' never starts a parameter.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int j = i + 1;
            while (j < n) {
                // A backslash escapes the next character in strings but is an ordinary character
                // inside backticks. Without the skip, 'it\'s :x' would seem to end at the second
                // quote and :x would be bound.
                if (sql[j] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    // A doubled quote stands for one quote inside the text and does not close it.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote. An unclosed quote, or a backslash as the last
            // character, leaves j at or beyond the end, so it is held to n.
            j = std::min(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if ((c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) || c == QLatin1Char('#')) {
            int j = int(sql.indexOf(QLatin1Char('\n'), i));
            // The newline is not part of the copy; the next pass copies it as plain text. With no
            // newline the comment runs to the end of the statement.
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // Both colons are consumed together; otherwise the second one could start a parameter.
        if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            i += 2;
            continue;
        }
        // A parameter needs an identifier character after the colon and none before it. So "id =
        // :id" calls fn with "id", while "@n := 1" and "a:b" pass through unchanged.
        if (c == QLatin1Char(':') && i + 1 < n && IsIdentChar(sql[i + 1]) && (i == 0 || !IsIdentChar(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && IsIdentChar(sql[j]))
                ++j;
            out += fn(sql.mid(i + 1, j - i - 1));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Chooses the field type from the column type of the result. Text and binary columns share type
// codes, so the character set number is what separates Blob from Memo or String.
FieldType TypeOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return FieldType::Integer;
    case MYSQL_TYPE_LONG:
        // An unsigned INT reaches 4294967295, beyond a signed 32-bit integer, so it needs the
        // wider type.
        return (f.flags & UNSIGNED_FLAG) ? FieldType::LargeInt : FieldType::Integer;
    case MYSQL_TYPE_LONGLONG:
        return FieldType::LargeInt;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return FieldType::Float;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return FieldType::Bcd;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return FieldType::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return FieldType::DateTime;
    case MYSQL_TYPE_TIME:
        return FieldType::Time;
    case MYSQL_TYPE_BIT:
        return FieldType::LargeInt;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
        return f.charsetnr == 63 ? FieldType::Blob : FieldType::Memo;
    default:
        return f.charsetnr == 63 ? FieldType::Blob : FieldType::String;
    }
}

// The server gives the length in bytes, so it is divided by the widest character of the set: a
// VARCHAR(50) in a four-byte set reports 200, and 200 / 4 = 50. The divisor is at least 1, also
// when the character set is not found.
int CharLength(const MYSQL_FIELD &f)
{
    unsigned maxlen = 1;
    if (const MARIADB_CHARSET_INFO *cs = mariadb_get_charset_by_nr(f.charsetnr))
        maxlen = std::max(1u, cs->char_maxlen);
    return int(f.length / maxlen);
}

// The first FROM at the outer level of the statement (subselects of the
// column list have their own FROM inside parentheses): the table's name as
// written, with its database when it names one ("outra.tabela").
QString BaseTableOf(const QString &sql)
{
    int depth = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Text in quotes is skipped so that a parenthesis or the word "from" inside it does not
        // count.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n && sql[i] != c; ++i)
                if (sql[i] == QLatin1Char('\\'))
                    ++i;
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('f') || c == QLatin1Char('F')) &&
                 (i == 0 || !IsIdentChar(sql[i - 1])) &&
                 sql.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0 && i + 4 < n &&
                 sql[i + 4].isSpace()) {
            // From "SELECT x FROM `outra`.`tabela` t" the name stops at the space before the alias
            // and loses its backticks, giving "outra.tabela". When a subselect follows FROM, the
            // parenthesis stops it at once and the name is empty.
            int j = i + 4;
            while (j < n && sql[j].isSpace())
                ++j;
            int k = j;
            while (k < n && (IsIdentChar(sql[k]) || sql[k] == QLatin1Char('`') || sql[k] == QLatin1Char('.')))
                ++k;
            return sql.mid(j, k - j).remove(QLatin1Char('`'));
        }
    }
    // With an empty name BuildFields marks no column as updatable, so the rows can only be read
    // unless m_updatingTable names a table.
    return {};
}

} // namespace

Query::Query(QObject *parent) : DataSet(parent)
{
}

Query::~Query() = default;

// The link to the former connection is cut first; otherwise the end of its transactions would
// still act on the rows of this query.
void Query::SetConnection(Connection *c)
{
    if (c == m_connection)
        return;
    QObject::disconnect(m_transactionLink);
    m_connection = c;
    // What a post wrote into the rows goes with its transaction: a rolled-back
    // save leaves the rows as they are stored, not as they were sent.
    if (c)
        m_transactionLink = connect(c, &Connection::TransactionEnded, this, [this](bool committed) {
            if (committed) {
                ForgetPosts();
                return;
            }
            try {
                UndoPosts();
            } catch (const std::exception &) {
                // The rows are taken back; a detail that could not follow
                // them now (the server away) follows at the master's next move.
            }
        });
}

// Throws instead of giving back null, so callers use the reference without testing it.
Connection &Query::Conn() const
{
    if (!m_connection)
        throw DataError(QStringLiteral("%1: Connection is not defined").arg(Name()));
    return *m_connection;
}

// The rows belong to the old statement, so they are closed before the text changes. Parameters
// that keep their name keep their value, through ParseParams.
void Query::SetSQL(const QStringList &lines)
{
    Close();
    m_sql = lines;
    ParseParams();
}

// Missing lines are filled with empty ones: setting index 3 on a one-line statement makes four
// lines. The index must not be negative. Each call closes the rows and parses the whole text
// again.
void Query::SetSQLLine(int index, const QString &line)
{
    QStringList lines = m_sql;
    while (lines.size() <= index)
        lines << QString();
    lines[index] = line;
    SetSQL(lines);
}

// Changes the statement of an open query without losing its rows if the new one fails. A closed
// query has nothing to keep: there a failed Open leaves the new statement in place.
void Query::ReopenWith(const QStringList &lines)
{
    if (!Active()) {
        SetSQL(lines);
        Open();
        return;
    }
    // A session found lost is got back (or its loss raised) before anything closes.
    if (!Conn().Connected())
        Conn().Scalar(QStringLiteral("SELECT 1"));
    // Taken before closing, since the catch below needs both the old text and the old position.
    const QStringList before = m_sql;
    const int recNo = RecNo();
    KeptRows kept;
    try {
        CloseKeeping(kept);
        m_sql = lines;
        ParseParams();
        Open();
    } catch (...) {
        // The order matters: the old text and its parameters come back first, then the rows that
        // were read with them, and the position last, once there are rows to stand on.
        m_sql = before;
        ParseParams();
        ReopenKept(kept);
        if (recNo > 0 && RecordCount() > 0)
            SetRecNo(std::min(recNo, RecordCount()));
        throw;
    }
}

// Rebuilds the parameter list from the text; the text ScanParams returns is not used. The old list
// is swapped out first, so FindParam sees only the names met in this pass: ":id" and ":ID" make
// one parameter. Values are carried over by name, ignoring case.
void Query::ParseParams()
{
    std::vector<std::unique_ptr<Param>> old;
    old.swap(m_params);
    ScanParams(SQLText(), [&](const QString &name) {
        if (!FindParam(name)) {
            auto p = std::make_unique<Param>(name);
            for (const auto &o : old)
                if (o->Name().compare(name, Qt::CaseInsensitive) == 0)
                    p->SetValue(o->Value());
            m_params.push_back(std::move(p));
        }
        return QString();
    });
}

// The pointer belongs to m_params and is gone after the next ParseParams, so it must not be kept
// across a change of the statement.
Param *Query::FindParam(const QString &name) const
{
    for (const auto &p : m_params)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param *Query::ParamByName(const QString &name) const
{
    Param *p = FindParam(name);
    if (!p)
        throw DataError(QStringLiteral("%1: Parameter '%2' not found").arg(Name(), name));
    return p;
}

// Writes a value as SQL by the type the variant itself holds; Literal does the same by the field's
// type. An invalid or null value becomes NULL, and since "x = NULL" is never true in SQL, a plain
// comparison with such a parameter finds no rows.
static QString ValueLiteral(const Connection &c, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // Currency is a type registered by the program, so its id is not among the built-in ones of
    // the switch and it has to be tested before.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().ToSql();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough to give back exactly the same double when the
        // text is read.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return c.Quote(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        // Whole seconds only: a fraction of a second in the value is not sent.
        return c.Quote(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QTime:
        return c.Quote(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QByteArray:
        return c.QuoteBytes(v.toByteArray());
    default:
        return c.Quote(v.toString());
    }
}

// Binds from a map instead of a query's own parameters. The map is searched by exact case, unlike
// FindParam, and a name that is missing throws instead of becoming NULL.
QString BindParams(const Connection &c, const QString &sql, const QVariantMap &params)
{
    return ScanParams(sql, [&](const QString &name) {
        const auto v = params.constFind(name);
        if (v == params.cend())
            throw DataError(QStringLiteral("Parameter '%1' not found").arg(name));
        return ValueLiteral(c, *v);
    });
}

// Built anew at each call from the current values, so the parameters, the master's included, must
// be set before it.
QString Query::BoundSQL() const
{
    const Connection &c = Conn();
    return ScanParams(SQLText(), [&](const QString &name) { return ValueLiteral(c, ParamByName(name)->Value()); });
}

// For statements that return no rows. Open rows are closed first, and the master's values are
// taken before the text is bound.
quint64 Query::ExecSQL()
{
    Close();
    ApplyMasterParams();
    m_rowsAffected = Conn().Exec(BoundSQL());
    return m_rowsAffected;
}

// Only the part after the last dot, "tabela" for "outra.tabela", because the server reports a
// column's table and database separately and BuildFields compares them so.
QString Query::UpdatingTable() const
{
    return (m_updatingTable.isEmpty() ? BaseTableOf(SQLText()) : m_updatingTable).section(QLatin1Char('.'), -1);
}

// The part before the last dot, "outra" for "outra.tabela". Empty when the statement names no
// database, and BuildFields then accepts the table from whichever one it was read.
QString Query::NamedDatabase() const
{
    const QString name = m_updatingTable.isEmpty() ? BaseTableOf(SQLText()) : m_updatingTable;
    return name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), 0, -2) : QString();
}

QString Query::Target() const
{
    // Where the rows came from: a query over another database's table posts there.
    const QString table = Ident(UpdatingTable());
    // BuildFields fills m_targetDatabase from the first updatable column, so until an open has
    // found one the table goes without a database.
    return m_targetDatabase.isEmpty() ? table : Ident(m_targetDatabase) + QLatin1Char('.') + table;
}

// --- master-detail -----------------------------------------------------------

void Query::SetMasterSource(DataSource *master)
{
    // The former master is unlinked before the new one is linked, or both would drive this query.
    // A query already open is not read again here; it waits for the first signal of the new
    // master.
    QObject::disconnect(m_masterLink);
    QObject::disconnect(m_masterLink2);
    QObject::disconnect(m_masterLink3);
    m_master = master;
    if (master) {
        m_masterLink = connect(master, &DataSource::DataChanged, this, [this] { MasterChanged(); });
        m_masterLink2 = connect(master, &DataSource::ActiveChanged, this, [this] { MasterChanged(); });
        m_masterLink3 = connect(master, &DataSource::Scrolled, this, [this] { MasterChanged(); });
    }
}

// Takes the master's current values in one of two ways. With detail fields set they go to
// m_rangeValues, and ReadResult filters the rows; otherwise they go into the parameters and the
// server filters. Without a master the parameters keep what the program gave them.
void Query::ApplyMasterParams()
{
    m_rangeValues.clear();
    if (!m_master || !m_master->GetDataSet())
        return;
    DataSet *ms = m_master->GetDataSet();
    QStringList names = m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!m_detailFields.isEmpty()) {
        for (const QString &n : names) {
            Field *f = ms->FindField(n.trimmed());
            // One value is added for each master field, even when the field is missing or the
            // master is closed, because ReadResult pairs values with detail fields by position.
            m_rangeValues << (f && ms->Active() ? f->Value() : QVariant());
        }
        return;
    }
    // With no master fields named, each parameter that shares its name with a field of the master
    // is linked to it; the others keep their values.
    if (names.isEmpty())
        for (const auto &p : m_params)
            if (ms->FindField(p->Name()))
                names << p->Name();
    for (const QString &n : names) {
        Param *p = FindParam(n.trimmed());
        Field *f = ms->FindField(n.trimmed());
        // A closed master, or a field it does not have, gives an empty value, which is bound as
        // NULL.
        if (p)
            p->SetValue(f && ms->Active() ? f->Value() : QVariant());
    }
}

// Reads the rows again when the master's linked values have changed. It stays out of the way while
// a record is being edited, since reopening would close the rows under the edit.
void Query::MasterChanged()
{
    if (!Active() || !m_master || !m_master->GetDataSet() || Editing())
        return;
    // The old values serve twice: to see whether anything changed, and to be put back if the
    // reading fails.
    std::vector<QVariant> before;
    for (const auto &p : m_params)
        before.push_back(p->Value());
    const QList<QVariant> rangeBefore = m_rangeValues;
    ApplyMasterParams();
    bool changed = rangeBefore != m_rangeValues;
    // Validity is compared as well, so going from no value to some value counts as a change even
    // where the two variants compare equal.
    for (size_t i = 0; i < m_params.size(); ++i)
        if (before[i] != m_params[i]->Value() || before[i].isValid() != m_params[i]->Value().isValid())
            changed = true;
    // One move of the master can arrive through more than one of the three signals; those that
    // bring no new value end here without a reading.
    if (!changed)
        return;
    KeptRows kept;
    try {
        // A session found lost is got back (or its loss raised) first.
        if (!Conn().Connected())
            Conn().Scalar(QStringLiteral("SELECT 1"));
        CloseKeeping(kept);
        Open();
    } catch (...) {
        // Not read (the server away): the rows of the master they were read
        // for stay, open, and the next move of the master reads them again.
        for (size_t i = 0; i < m_params.size(); ++i)
            m_params[i]->SetValue(before[i]);
        // The old values must come back along with the old rows. If the new ones stayed, the next
        // signal would find nothing changed and the rows would remain those of the former master
        // record.
        m_rangeValues = rangeBefore;
        ReopenKept(kept);
        throw;
    }
}

// --- open --------------------------------------------------------------------

void Query::DoOpen()
{
    // Must come before BoundSQL, which puts the parameter values into the text.
    ApplyMasterParams();
    if (!Conn().Read(BoundSQL(), true, [this](Result &res) { ReadResult(res); }))
        throw DataError(
            QStringLiteral("%1: Cannot open dataset: the command does not return a result set").arg(Name()));
    // Last, because it relies on the updatable and key flags that BuildFields set while the result
    // was read.
    KeyFromTable();
}

// Asks the server for the primary key when the result itself did not flag one. It does nothing
// when an updatable field is already in the key, or when no field is updatable and so nothing
// could be posted.
void Query::KeyFromTable()
{
    bool named = false;
    for (const auto &f : Fields()) {
        if (!f->Updatable())
            continue;
        if (f->InKey())
            return;
        named = true;
    }
    if (!named)
        return;
    const QString table = Target();
    // The answer is kept for one table name, so later opens on the same table do not ask again.
    if (table != m_describedTable) {
        QStringList key;
        QString autoInc;
        try {
            Conn().Read(QStringLiteral("SHOW COLUMNS FROM ") + table, false, [&](Result &res) {
                // Cleared inside the callback because a reading can start over after a lost
                // session, and the columns would then be listed twice.
                key.clear();
                autoInc.clear();
                while (res.Next()) {
                    const char *const *row = res.Row();
                    const QString column = QString::fromUtf8(row[0]);
                    // SHOW COLUMNS gives Field, Type, Null, Key, Default and Extra in this order,
                    // so index 3 is the key mark and index 5 holds auto_increment.
                    if (row[3] && qstrcmp(row[3], "PRI") == 0)
                        key << column;
                    if (row[5] && QByteArray(row[5]).contains("auto_increment"))
                        autoInc = column;
                }
            });
        } catch (const std::exception &) {
            // The rows are read; without the key the posts refuse with their
            // own message, and the next open asks again.
            return;
        }
        m_describedTable = table;
        m_describedKey = key;
        m_describedAutoInc = autoInc;
    }
    // Matched by the column's name in the table and not by the field's name, so a column read
    // under an alias is found too.
    const auto column = [this](const QString &name) -> Field * {
        for (const auto &f : Fields())
            if (f->Updatable() && f->OriginColumn().compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
        return nullptr;
    };
    // Only the whole key names one row; without it the posts refuse, as before.
    std::vector<Field *> key;
    for (const QString &name : m_describedKey) {
        Field *f = column(name);
        if (!f)
            return;
        key.push_back(f);
    }
    // Marked only after every key column was found. For a key of two columns of which the query
    // reads one, no field is marked; a WHERE on that one could reach several rows.
    for (Field *f : key)
        f->SetInKey(true);
    if (Field *f = m_describedAutoInc.isEmpty() ? nullptr : column(m_describedAutoInc); f && !f->AutoIncrement()) {
        f->SetAutoIncrement(true);
        f->SetServerGenerates(true);
    }
}

// Fills the store from the result. The fields are bound first, because the range below needs to
// know which column each detail field has.
void Query::ReadResult(Result &res)
{
    BuildFields(res);
    Store().Reset(int(res.ColumnCount()));
    // Detail by index: the columns and values a row must match.
    std::vector<std::pair<int, QByteArray>> range;
    bool nothing = false;
    const QStringList detail = m_detailFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < detail.size() && i < m_rangeValues.size(); ++i) {
        Field *f = FieldByName(detail[i].trimmed());
        // A master without a value has no details, so no row is kept. This differs from having no
        // range values at all, when the loop does not run and all rows are kept.
        if (!m_rangeValues[i].isValid())
            nothing = true;
        else
            range.emplace_back(ColumnOf(f), CanonicalText(f->DataType(), f->Coerce(m_rangeValues[i])));
    }
    while (res.Next()) {
        const char *const *row = res.Row();
        const unsigned long *lengths = res.Lengths();
        bool keep = !nothing;
        // Compared byte by byte with the canonical text of the master's value, so "ab" does not
        // match "AB" whatever the column's collation. A NULL column never matches, and lengths are
        // compared first so memcmp stays within both texts.
        for (const auto &[col, value] : range)
            keep = keep && row[col] && lengths[col] == size_t(value.size()) &&
                   memcmp(row[col], value.constData(), lengths[col]) == 0;
        if (keep)
            Store().Append(row, lengths);
    }
}

// Matches each column of the result to a field by name, creating fields where allowed, and decides
// which can be posted. It runs at every open: origin, binding and updatable state are set anew,
// while key flags and size are settled once.
void Query::BuildFields(const Result &res)
{
    const unsigned n = res.ColumnCount();
    const MYSQL_FIELD *meta = res.Columns();
    const QString base = UpdatingTable();
    const QString named = NamedDatabase();
    m_targetDatabase.clear();
    // Fields declared by the program decide what is shown: with at least one, other columns are
    // left out unless m_defaultForUndeclared is set.
    bool anyPersistent = false;
    for (const auto &f : Fields())
        anyPersistent = anyPersistent || f->m_persistent;
    std::vector<bool> bound(Fields().size(), false);
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD &m = meta[i];
        const QString name = QString::fromUtf8(m.name);
        const QString table = QString::fromUtf8(m.org_table);
        const QString column = QString::fromUtf8(m.org_name);
        const QString database = QString::fromUtf8(m.db);
        // Updatable means a real column of the table being written. In "SELECT p.id, c.name FROM
        // orders p JOIN customers c ..." the base is orders, so id is updatable and name is not.
        // An expression has no origin column and is never updatable.
        const bool updatable = !column.isEmpty() && !base.isEmpty() && table.compare(base, Qt::CaseInsensitive) == 0 &&
                               (named.isEmpty() || database.compare(named, Qt::CaseInsensitive) == 0);
        if (updatable && m_targetDatabase.isEmpty())
            m_targetDatabase = database;
        Field *f = FindField(name);
        if (f && f->Kind() == FieldKind::Calculated)
            continue; // the program computes it; the column of the same name is not shown
        if (!f) {
            if (anyPersistent && !m_defaultForUndeclared)
                continue;
            FieldDef def;
            def.Name = name;
            def.Type = TypeOf(m);
            def.Size = def.Type == FieldType::String ? CharLength(m) : 0;
            def.Precision = int(m.decimals);
            // Required only where the server itself would have no value to use: NOT NULL, no
            // default and no auto-increment.
            def.Required = updatable && (m.flags & NOT_NULL_FLAG) && (m.flags & NO_DEFAULT_VALUE_FLAG) &&
                           !(m.flags & AUTO_INCREMENT_FLAG);
            f = AddDefaultField(def);
            // The list grows together with the fields; the line below indexes it by the new
            // field's position.
            bound.push_back(false);
        }
        bound[size_t(f->Index())] = true;
        BindColumn(f, int(i));
        f->SetOrigin(table, column);
        f->SetUpdatable(updatable && f->Kind() == FieldKind::Data);
        // Read once; the key and auto-increment flags again from the first open
        // whose column names its table: an open through a temporary table (a
        // grouped or filtered read) carries no key flag, and must not stand
        // for the opens after it.
        const bool first = !f->m_metaApplied;
        f->m_metaApplied = true;
        // The key flags wait for an open in which the column is updatable. Once m_keyApplied is
        // set they are not touched here again.
        if (!f->m_keyApplied && (first || updatable)) {
            f->m_keyApplied = updatable;
            if (updatable && (m.flags & PRI_KEY_FLAG))
                f->SetInKey(true);
            if (m.flags & AUTO_INCREMENT_FLAG) {
                f->SetAutoIncrement(true);
                f->SetServerGenerates(true);
            }
        }
        // A size the program declared is kept; only a text field without one takes the column's
        // length.
        if (first && f->Size() == 0 && f->DataType() == FieldType::String)
            f->SetSize(CharLength(m));
    }
    for (const auto &f : Fields()) {
        if (f->Kind() == FieldKind::Calculated) {
            BindColumn(f.get(), -1);
            continue;
        }
        // A declared field that the statement does not return makes the open fail here, rather
        // than stay bound to an old column. Calculated fields are exempt and get column -1.
        if (!bound[size_t(f->Index())])
            throw DataError(QStringLiteral("%1: Field '%2' not found").arg(Name(), f->FieldName()));
    }
}

// There is nothing to release: the rows were copied to the store during the open, and no result is
// held here.
void Query::DoClose()
{
}

// Reads the statement again and returns to the same record by its key. A key of one field is
// searched by its value and a longer one by a list of values, as Locate takes them.
void Query::Refresh()
{
    CheckActive();
    // Posting a record typed in another window, unchecked, is no refresh.
    CheckNotModified();
    CheckBrowseMode();
    // The key values are read now, while the current record is still there; after closing there is
    // nothing to take them from.
    QStringList keyNames;
    QVariantList keyValues;
    for (const auto &f : Fields())
        if (f->InKey()) {
            keyNames << f->FieldName();
            keyValues << f->Value();
        }
    const int recNo = RecNo();
    const bool hadRow = !IsEmpty();
    // A session found lost is got back (or its loss raised) before anything
    // closes: details that follow the rows would close with them for good.
    if (!Conn().Connected())
        Conn().Scalar(QStringLiteral("SELECT 1"));
    DisableControls();
    // The guard enables the controls again on both ways out, also when the catch below throws the
    // error on.
    const auto enable = qScopeGuard([this] { EnableControls(); });
    KeptRows kept;
    try {
        CloseKeeping(kept);
        Open();
    } catch (...) {
        // Not read (the server away, the session lost): the rows stay as they
        // were, open under the forms that show them, and the error goes on.
        ReopenKept(kept);
        if (hadRow && !keyNames.isEmpty())
            Locate(keyNames.join(QLatin1Char(';')), keyNames.size() > 1 ? QVariant(keyValues) : keyValues.first());
        throw;
    }
    bool found = false;
    if (hadRow && !keyNames.isEmpty())
        found = Locate(keyNames.join(QLatin1Char(';')), keyNames.size() > 1 ? QVariant(keyValues) : keyValues.first());
    // When the record is gone, or there is no key, the position is kept as far as the rows reach:
    // from record 10, with 7 rows left, it goes to 7.
    if (!found && recNo > 0 && RecordCount() > 0)
        SetRecNo(std::min(recNo, RecordCount()));
}

// Adds the rows of another statement to those already open, without reading the first again. The
// statement uses this query's parameters and must return the same columns, because rows are stored
// by position. Returns how many rows came.
int Query::AddRows(const QString &sql)
{
    CheckActive();
    CheckBrowseMode();
    const Connection &c = Conn();
    const QString bound =
        ScanParams(sql, [&](const QString &name) { return ValueLiteral(c, ParamByName(name)->Value()); });
    // Rows from this index on are the added ones; the callback uses it to start over and the count
    // below to tell how many came.
    const int before = Store().Count();
    Conn().Read(bound, false, [&](Result &res) {
        // Read again after a lost session: what the first attempt added goes.
        while (Store().Count() > before)
            Store().Remove(Store().Count() - 1);
        const MYSQL_FIELD *meta = res.Columns();
        bool same = int(res.ColumnCount()) == Store().Columns();
        for (const auto &f : Fields())
            if (same && ColumnOf(f.get()) >= 0)
                same =
                    f->FieldName().compare(QString::fromUtf8(meta[ColumnOf(f.get())].name), Qt::CaseInsensitive) == 0;
        if (!same)
            throw DataError(QStringLiteral("%1: as linhas lidas não têm as colunas da consulta.").arg(Name()));
        while (res.Next())
            Store().Append(res.Row(), res.Lengths());
    });
    const int added = Store().Count() - before;
    if (added == 0)
        return 0;
    // The id is taken before the rows are put in order, since their positions may then change.
    const quint32 first = Store().Id(before);
    // The base class version on purpose: the one of this class would read the original statement
    // again and the added rows would be lost.
    DataSet::Refresh(); // in the query's order, and shown
    // Rows count from 0 and records from 1.
    SetRecNo(Store().RowOfId(first) + 1);
    return added;
}

bool Query::RefreshRecord(Bookmark b)
{
    return RefreshRecord(b, QString());
}

// Reads one row again through the whole statement, or the one given, and replaces it in place.
// Returns false, leaving the row as it was, when it is being edited, has no usable key, is no
// longer returned, or the columns differ in number.
bool Query::RefreshRecord(Bookmark b, const QString &statement)
{
    CheckActive();
    const int row = Store().RowOfId(b);
    if (row < 0 || (Editing() && row == CurrentRow()))
        return false;
    QStringList parts;
    for (const auto &f : Fields()) {
        if (!f->InKey() || ColumnOf(f.get()) < 0)
            continue;
        // The key comes from the stored row and not from the current record, since the bookmark
        // may point to another row. A NULL key part cannot be found with "=", so the row is given
        // up.
        const Cell c = Store().At(row, ColumnOf(f.get()));
        if (c.IsNull())
            return false;
        // The field's name is used, not the table's column, because outside the derived table only
        // the result names are visible.
        parts << QStringLiteral("relida.") + Ident(f->FieldName()) + QStringLiteral(" = ") +
                     Literal(f.get(), FromCanonical(f->DataType(), c.Data, c.Length));
    }
    if (parts.isEmpty())
        return false;
    // The statement as it stands, narrowed to the one row: whatever it joins
    // or computes comes as a reopening would show it.
    const Connection &c = Conn();
    const QString texto = statement.isEmpty() ? BoundSQL() : ScanParams(statement, [&](const QString &name) {
        return ValueLiteral(c, ParamByName(name)->Value());
    });
    // Gives, for example, SELECT * FROM ( ... ) AS relida WHERE relida.`id` = 7. The line breaks
    // around the statement keep a closing "--" comment in it from swallowing the parenthesis.
    const QString sql =
        QStringLiteral("SELECT * FROM (\n%1\n) AS relida WHERE %2").arg(texto, parts.join(QStringLiteral(" AND ")));
    bool lida = false;
    try {
        Conn().Read(sql, false, [&](Result &res) {
            // Set back at each run of the callback, so an attempt that was cut off does not count
            // as success.
            lida = false;
            if (int(res.ColumnCount()) != Store().Columns() || !res.Next())
                return;
            std::vector<Cell> cells(size_t(Store().Columns()));
            for (int i = 0; i < Store().Columns(); ++i)
                cells[size_t(i)] = {res.Row()[i], res.Row()[i] ? int(res.Lengths()[i]) : 0};
            Store().Replace(row, cells);
            lida = true;
        });
    } catch (const DbError &e) {
        // Two result columns of one name cannot be read through a derived table.
        if (e.Code() != errors::DupFieldName)
            throw;
    }
    if (!lida)
        return false;
    InvalidateCalc();
    // While another row is being edited the rows are not put in order again, only shown anew.
    if (Editing())
        NotifyDataChanged();
    else
        DataSet::Refresh(); // in the query's order, and shown
    return true;
}

// --- writes ------------------------------------------------------------------

QString Query::Literal(const Field *f, const QVariant &v) const
{
    if (!v.isValid())
        return QStringLiteral("NULL");
    // The field's type decides the form: numbers go without quotes in their canonical text, text
    // and bytes are quoted by the connection, and dates and times are quoted canonical text.
    switch (f->DataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Bcd:
    case FieldType::Currency:
    case FieldType::Boolean:
        return QString::fromLatin1(CanonicalText(f->DataType(), v));
    case FieldType::Blob:
        return Conn().QuoteBytes(v.toByteArray());
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
        return Conn().Quote(v.toString());
    default:
        return Conn().Quote(QString::fromUtf8(CanonicalText(f->DataType(), v)));
    }
}

// Builds the condition that finds the stored row. It uses the old values, so an edit that changes
// the key from 7 to 8 still looks for 7.
QString Query::KeyWhere() const
{
    QStringList parts;
    for (const auto &f : Fields()) {
        if (!f->InKey() || !f->Updatable())
            continue;
        const QVariant old = f->OldValue();
        parts << (old.isValid() ? Ident(f->OriginColumn()) + QStringLiteral(" = ") + Literal(f.get(), old)
                                : Ident(f->OriginColumn()) + QStringLiteral(" IS NULL"));
    }
    // Without this an UPDATE or DELETE would go out with no condition to hold it to one row.
    if (parts.isEmpty())
        throw DataError(
            QStringLiteral("%1: não é possível gravar em %2: a consulta não traz a chave primária da tabela.")
                .arg(Name(), UpdatingTable()));
    return parts.join(QStringLiteral(" AND "));
}

// Inserts the buffer into the table, takes the number the server generated and, if asked, reads
// the stored row back.
void Query::ApplyInsert()
{
    const QString table = UpdatingTable();
    if (table.isEmpty())
        throw DataError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    QStringList cols, vals;
    Field *generated = nullptr;
    for (const auto &f : Fields()) {
        if (!f->Updatable())
            continue;
        const QVariant v = Buffer()[size_t(f->Index())];
        // An empty or negative auto-increment value means the record has no number yet: the column
        // is left out and the server gives one.
        if (f->AutoIncrement() && (!v.isValid() || f->AsLargeInt() < 0)) {
            generated = f.get();
            continue;
        }
        // A field nobody assigned is left out so the column's default applies; one assigned as
        // empty is sent as NULL.
        if (!v.isValid() && !AssignedFlags()[size_t(f->Index())])
            continue;
        cols << Ident(f->OriginColumn());
        vals << Literal(f.get(), v);
    }
    Write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(Target(), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))));
    // Taken right after the insert, before ReadBack sends another statement, and stored in the
    // buffer so the key condition below can use it.
    if (generated)
        Buffer()[size_t(generated->Index())] = generated->Coerce(qint64(Conn().LastInsertId()));
    if (m_refreshAfterPost) {
        QStringList parts;
        for (const auto &f : Fields())
            if (f->InKey() && f->Updatable()) {
                const QVariant v = Buffer()[size_t(f->Index())];
                // A key part still empty cannot find the row, so the reading back is skipped; the
                // insert itself stands.
                if (!v.isValid())
                    return;
                parts << Ident(f->OriginColumn()) + QStringLiteral(" = ") + Literal(f.get(), v);
            }
        if (!parts.isEmpty())
            ReadBack(parts.join(QStringLiteral(" AND ")));
    }
}

// Builds the part of the UPDATE's condition that protects one column from an edit made elsewhere.
// For a value read as 5 and typed as 8 it gives (`qty` <=> 5 OR `qty` <=> 8).
QString Query::StillAsRead(const Field *f, const QVariant &old, const QVariant &typed) const
{
    const QString column = Ident(f->OriginColumn());
    const auto holds = [&](const QVariant &v) {
        if (!v.isValid())
            return column + QStringLiteral(" IS NULL");
        // A floating column gives back its value rounded to the digits it
        // keeps: equal as far as those go.
        if (f->DataType() == FieldType::Float) {
            // For 2.5 the column may differ by up to 0.0000025. For 0 the margin is 0, so only an
            // exact zero passes. IFNULL turns a NULL column into 0, a plain no.
            const QString lit = Literal(f, v);
            return QStringLiteral("IFNULL(ABS(%1 - %2) <= ABS(%2) * 1e-6, 0)").arg(column, lit);
        }
        // Compared by the server, as the column's type and collation say.
        return column + QStringLiteral(" <=> ") + Literal(f, v);
    };
    // Already holding what this edit writes is no conflict either.
    return QLatin1Char('(') + holds(old) + QStringLiteral(" OR ") + holds(typed) + QLatin1Char(')');
}

// Called when an UPDATE matched no row, to find out why; it always throws. The conditions are
// selected as columns with the key alone as filter: no row means it was deleted, and a 0 marks a
// field whose stored value is neither the one read nor the one typed.
void Query::RefuseUpdate(const QString &keyWhere, const QList<const Field *> &fields, const QStringList &guards)
{
    const QString gone = QStringLiteral("%1: o registro não existe mais na tabela %2 (foi apagado por outra estação).")
                             .arg(Name(), UpdatingTable());
    if (guards.isEmpty())
        throw DataError(gone);
    const Rows r = Conn().Query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(guards.join(QStringLiteral(", ")), Target(), keyWhere));
    if (r.IsEmpty())
        throw DataError(gone);
    QStringList labels;
    // Fields and guards run in step: column i of the answer is the condition of field i.
    for (int i = 0; i < fields.size(); ++i)
        if (r.Data[0].value(i).toLongLong() == 0)
            labels << fields[i]->DisplayLabel();
    m_editConflict = true;
    m_conflictLabels = labels;
    throw EditConflict(labels);
}

// Replaces the current row with what the table holds now. Only updatable columns are read, so
// joined or computed columns keep their values. Returns false without a current row, a complete
// key, or a row found in the table.
bool Query::ReadStoredRow()
{
    CheckActive();
    CheckBrowseMode();
    const int row = CurrentRow();
    if (row < 0 || row >= Store().Count())
        return false;
    std::vector<const Field *> fields;
    QStringList cols, key;
    for (const auto &f : Fields()) {
        if (!f->Updatable() || ColumnOf(f.get()) < 0)
            continue;
        fields.push_back(f.get());
        cols << Ident(f->OriginColumn());
        if (f->InKey()) {
            const Cell c = Store().At(row, ColumnOf(f.get()));
            if (c.IsNull())
                return false;
            key << Ident(f->OriginColumn()) + QStringLiteral(" = ") +
                       Literal(f.get(), FromCanonical(f->DataType(), c.Data, c.Length));
        }
    }
    if (key.isEmpty())
        return false;
    Result res =
        Conn().OpenResult(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                              .arg(cols.join(QStringLiteral(", ")), Target(), key.join(QStringLiteral(" AND "))),
                          false);
    if (!res.Next())
        return false;
    // Starts from the cells already stored, so the columns not read below stay as they are.
    std::vector<Cell> cells(size_t(Store().Columns()));
    for (int c = 0; c < Store().Columns(); ++c)
        cells[size_t(c)] = Store().At(row, c);
    for (size_t i = 0; i < fields.size(); ++i)
        cells[size_t(ColumnOf(fields[i]))] = {res.Row()[i], res.Row()[i] ? int(res.Lengths()[i]) : 0};
    Store().Replace(row, cells);
    InvalidateCalc();
    DataSet::Refresh(); // in the query's order, and shown
    return true;
}

// Reading the flag also clears it, so one conflict is reported once; the labels stay until the
// next update.
bool Query::TakeEditConflict()
{
    const bool was = m_editConflict;
    m_editConflict = false;
    return was;
}

// Writes only the fields that really changed, each guarded by the value it was read with. Edits to
// different columns of the same row therefore do not conflict.
void Query::ApplyUpdate()
{
    // Cleared before anything can return, so an old conflict is not taken for one of this post.
    m_editConflict = false;
    m_conflictLabels.clear();
    QStringList sets, guards;
    QList<const Field *> guarded;
    bool keyChanged = false;
    for (const auto &f : Fields()) {
        if (!f->Updatable() || !AssignedFlags()[size_t(f->Index())])
            continue;
        const QVariant v = Buffer()[size_t(f->Index())];
        const QVariant old = f->OldValue();
        // A value typed back to what it was is not sent. Validity is compared separately because
        // an empty text and NULL could share the same canonical text.
        if (v.isValid() == old.isValid() && CanonicalText(f->DataType(), v) == CanonicalText(f->DataType(), old))
            continue;
        sets << Ident(f->OriginColumn()) + QStringLiteral(" = ") + Literal(f.get(), v);
        keyChanged = keyChanged || f->InKey();
        // The key is matched by the value read already.
        if (!f->InKey()) {
            guards << StillAsRead(f.get(), old, v);
            guarded << f.get();
        }
    }
    if (sets.isEmpty())
        return;
    const QString key = KeyWhere();
    // With one changed field this becomes, for example, `id` = 7 AND (`qty` <=> 5 OR `qty` <=> 8).
    const QString where = guards.isEmpty() ? key : key + QStringLiteral(" AND ") + guards.join(QStringLiteral(" AND "));
    const quint64 matched =
        Write(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Target(), sets.join(QStringLiteral(", ")), where));
    // The count has to be of rows matched, not changed: a row that already holds the new values
    // would otherwise give 0 and be refused.
    if (matched == 0)
        RefuseUpdate(key, guarded, guards);
    if (m_refreshAfterPost) {
        QStringList parts;
        for (const auto &f : Fields())
            if (f->InKey() && f->Updatable())
                parts << Ident(f->OriginColumn()) + QStringLiteral(" = ") +
                             Literal(f.get(), Buffer()[size_t(f->Index())]);
        // After a change of the key the old one no longer finds the row, so the new values from
        // the buffer are used.
        ReadBack(keyChanged ? parts.join(QStringLiteral(" AND ")) : key);
    }
}

// Carries the deadlock code and its message, so a caller that looks only at the code sees the same
// conflict; the labels add which fields are concerned.
EditConflict::EditConflict(const QStringList &labels)
    : DbError(errors::Deadlock, Connection::ConflictMessage(errors::Deadlock)), m_labels(labels)
{
}

// Only the key is matched, so a change made elsewhere to other columns does not stop the deletion.
// No row deleted means the record was already gone.
void Query::ApplyDelete()
{
    const quint64 n = Conn().Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Target(), KeyWhere()));
    if (n == 0)
        throw DataError(QStringLiteral("%1: o registro não existe mais na tabela %2 (foi apagado por outra estação).")
                            .arg(Name(), UpdatingTable()));
}

// Brings into the buffer what the server really stored, such as defaults and rounded values. Only
// updatable columns are read, and if no row is found the buffer stays as typed.
void Query::ReadBack(const QString &where)
{
    std::vector<Field *> fields;
    QStringList cols;
    for (const auto &f : Fields())
        if (f->Updatable()) {
            fields.push_back(f.get());
            cols << Ident(f->OriginColumn());
        }
    if (fields.empty())
        return;
    Result res = Conn().OpenResult(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(cols.join(QStringLiteral(", ")), Target(), where), false);
    if (res.Next()) {
        const char *const *row = res.Row();
        const unsigned long *len = res.Lengths();
        for (size_t i = 0; i < fields.size(); ++i)
            Buffer()[size_t(fields[i]->Index())] = FromCanonical(fields[i]->DataType(), row[i], int(len[i]));
    }
}

// A character outside the Basic Multilingual Plane (an emoji, say): four bytes in
// UTF-8, more than the three that a column of character set utf8 holds.
static QString FourByteCharacter(const QString &text)
{
    // Looks for a high surrogate followed by a low one, which is how QString holds such a
    // character, and returns the first pair; an unpaired one is passed over.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            return text.mid(i, 2);
    return {};
}

// Runs the statement of an insert or update. Errors other than IncorrectValue pass unchanged; that
// one is reworded when a text field in the buffer holds a four-byte character.
quint64 Query::Write(const QString &sql)
{
    try {
        return Conn().Exec(sql);
    } catch (const DbError &e) {
        if (e.Code() != errors::IncorrectValue)
            throw;
        // The server names the column in English: say which field, in Portuguese.
        QStringList labels, named;
        QString example;
        for (const auto &f : Fields()) {
            if (!f->Updatable() || (f->DataType() != FieldType::String && f->DataType() != FieldType::Memo))
                continue;
            const QString c = FourByteCharacter(Buffer()[size_t(f->Index())].toString());
            if (c.isEmpty())
                continue;
            labels << f->DisplayLabel();
            if (example.isEmpty())
                example = c;
            // The server quotes the column it refused, so a field found in its message is the one
            // to name. Without such a match all fields holding such a character are named.
            if (e.Message().contains(QLatin1Char('`') + f->OriginColumn() + QLatin1Char('`')))
                named << f->DisplayLabel();
        }
        // No field has such a character, so the value was refused for another reason and the
        // server's own error goes on.
        if (labels.isEmpty())
            throw;
        const QStringList &which = named.isEmpty() ? labels : named;
        // The code is kept, so callers that test it see no difference. Each half of the message
        // fills its own %1, the labels in the first and the character in the second.
        throw DbError(e.Code(),
                      (which.size() == 1 ? QStringLiteral("O campo %1 contém") : QStringLiteral("Os campos %1 contêm"))
                              .arg(which.join(QStringLiteral(", "))) +
                          QStringLiteral(" um caractere que o banco de dados não consegue guardar (%1). "
                                         "Retire-o e grave de novo.")
                              .arg(example));
    }
}

} // namespace data
