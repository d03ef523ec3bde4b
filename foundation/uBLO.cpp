#include "uBLO.h"

#include <QThread>

namespace blo
{

namespace
{

bool Selectable(const TBaseField &f)
{
    return !f.FieldName().isEmpty() && (f.KeyField() == TKeyField::AutoInc || f.KeyField() == TKeyField::PrimaryKey ||
                                        f.KeyField() == TKeyField::Normal);
}

bool IsKey(const TBaseField &f)
{
    return !f.FieldName().isEmpty() && (f.KeyField() == TKeyField::AutoInc || f.KeyField() == TKeyField::PrimaryKey);
}

QString Quoted(const QString &name)
{
    return QLatin1Char('`') + name + QLatin1Char('`');
}

TReturnBoolean Failed(const QString &message)
{
    TReturnBoolean r;
    r.Clear();
    r.Mensage = message;
    return r;
}

TReturnBoolean Succeeded(bool value = true)
{
    TReturnBoolean r;
    r.Clear();
    r.HasError = false;
    r.Value = value;
    return r;
}

} // namespace

QString ErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const data::DbError *>(&e))
        return db->Message();
    if (const auto *dto = dynamic_cast<const EDtoError *>(&e))
        return dto->Message();
    if (const auto *ds = dynamic_cast<const data::DataError *>(&e))
        return ds->Message();
    return QString::fromUtf8(e.what());
}

QStringList DefaultSelect(const TDto &aSample)
{
    const QString table = aSample.GetTableName();
    QStringList lines{QStringLiteral("SELECT")};
    for (const TDto::TPublished &p : aSample.Published())
        if (Selectable(*p.Field))
            lines.append(QStringLiteral("  ") + table + QLatin1Char('.') + p.Field->FieldName() + QLatin1Char(','));
    if (lines.size() > 1)
        lines.last().chop(1);
    lines.append(QStringLiteral("FROM ") + table);
    return lines;
}

QVariant FilterValue(const TBaseField &aFilter)
{
    const QVariant v = aFilter.GetValue();
    switch (aFilter.FieldType()) {
    case TFieldType::Enum:
    case TFieldType::Integer:
        return QVariant(v.toInt());
    case TFieldType::Int64:
        return QVariant(v.toLongLong());
    case TFieldType::Currency:
    case TFieldType::String:
        return v;
    case TFieldType::Boolean:
        // Stored as "S" and "N": the filter compares that text.
        return aFilter.ToString();
    case TFieldType::Date:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    case TFieldType::Time:
        return v.toTime() == QTime(0, 0) ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case TFieldType::DateTime:
        return v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    case TFieldType::Unknown:
        break;
    }
    return v;
}

QString Condition(const data::Connection &aConector, const QString &aFieldName, const QVariant &aValue, QString &aError)
{
    if (aValue.metaType() == QMetaType::fromType<Currency>())
        return QStringLiteral(" = ") + aValue.value<Currency>().ToSql();
    switch (aValue.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QStringLiteral(" = ") + aValue.toString();
    case QMetaType::QString:
    case QMetaType::QChar:
        // Every text through the connection's one quoting routine.
        return QStringLiteral(" = ") + aConector.Quote(aValue.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral(" = ") + QString::number(aValue.toDouble(), 'g', QLocale::FloatingPointShortest)
                                           .replace(QLatin1Char(','), QLatin1Char('.'));
    default:
        aError = QStringLiteral("O filtro do campo %1 tem um valor de tipo não suportado (%2).")
                     .arg(aFieldName, QString::fromLatin1(aValue.metaType().name()));
        return QString();
    }
}

bool WhereLines(const data::Connection &aConector, const QList<TFiltro> &aFilters, QStringList &aLines, QString &aError)
{
    QStringList where{QStringLiteral("WHERE")};
    for (int i = 0; i < aFilters.size(); ++i) {
        const QString condition = Condition(aConector, aFilters[i].first, aFilters[i].second, aError);
        if (condition.isEmpty())
            return false;
        where.append((i == 0 ? QStringLiteral("  ") : QStringLiteral("  AND ")) + aFilters[i].first + condition);
    }
    aLines += where;
    return true;
}

TReturnBoolean Insert(data::Connection &aConector, TDto &aRecord, QString &aSql)
{
    const QString table = aRecord.GetTableName();
    for (int attempt = 1;; ++attempt) {
        QString statement;
        try {
            QString columns, values;
            for (const TDto::TPublished &p : aRecord.Published()) {
                TBaseField &f = *p.Field;
                if (!Selectable(f) || f.FieldType() == TFieldType::Unknown)
                    continue;
                if (f.KeyField() == TKeyField::AutoInc &&
                    (f.FieldType() == TFieldType::Integer || f.FieldType() == TFieldType::Int64)) {
                    // A fresh key for each attempt; another workstation may take it first.
                    const data::Rows id =
                        aConector.Query(QStringLiteral("SELECT getId(\"") + table + QStringLiteral("\") AS id"));
                    f.SetValueBySQL(id.IsEmpty() ? QVariant() : id.Value(0, QStringLiteral("id")));
                } else if (f.IsNull()) {
                    continue;
                }
                columns += QStringLiteral(", ") + Quoted(f.FieldName());
                values += QStringLiteral(", ") + f.GetValueToSQL();
            }
            columns.remove(0, 2);
            values.remove(0, 2);
            if (columns.isEmpty())
                return Failed(table + QStringLiteral(": Não existem campos para inserir"));
            if (values.isEmpty())
                return Failed(table + QStringLiteral(": Não existem dados para inserir"));
            statement = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns +
                        QStringLiteral(") VALUES (") + values + QLatin1Char(')');
            aConector.Exec(statement);
        } catch (const std::exception &e) {
            const QString text = ErrorText(e);
            const auto *db = dynamic_cast<const data::DbError *>(&e);
            if (!statement.isEmpty() && db &&
                (db->Code() == data::errors::DupEntry ||
                 (data::errors::Conflict(db->Code()) && !aConector.TransactionLost()))) {
                if (attempt >= kInsertAttempts)
                    return Failed(table + QStringLiteral(": Tabela em Processamento, tente novamente"));
                QThread::msleep(kInsertPauseMs);
                continue;
            }
            return Failed(table + QStringLiteral(": ") + text);
        }
        aRecord.MarkStored();
        aSql = statement + QLatin1Char('\n');
        return Succeeded();
    }
}

// Appends "WHERE key AND key ..." to the statement and runs it; on success
// the statement text goes to aSql and r reports success.
static bool RunWhereKeys(data::Connection &aConector, const QString &table, QStringList &lines, const QStringList &keys,
                         QString &aSql, TReturnBoolean &r)
{
    lines.append(QStringLiteral("WHERE"));
    lines.append(keys.first());
    for (int i = 1; i < keys.size(); ++i)
        lines.append(QStringLiteral("AND ") + keys[i]);
    const QString statement = lines.join(QLatin1Char('\n'));
    try {
        aConector.Exec(statement);
    } catch (const std::exception &e) {
        r = Failed(table + QStringLiteral(": ") + ErrorText(e));
        return false;
    }
    aSql = statement + QLatin1Char('\n');
    r = Succeeded();
    return true;
}

TReturnBoolean Update(data::Connection &aConector, TDto &aRecord, QString &aSql)
{
    const QString table = aRecord.GetTableName();
    QStringList assignments, keys;
    for (const TDto::TPublished &p : aRecord.Published()) {
        const TBaseField &f = *p.Field;
        if (!Selectable(f))
            continue;
        // Only the columns that changed since the row was read, so that a column
        // another workstation filled meanwhile is left as it is.
        if (f.IsNull()) {
            if (!f.RecordedIsNull())
                assignments.append(f.FieldName() + QStringLiteral(" = NULL"));
        } else if (f.GetValueToSQL() != f.GetRecordedValueToSQL()) {
            assignments.append(Quoted(f.FieldName()) + QStringLiteral(" = ") + f.GetValueToSQL());
        }
        if (IsKey(f))
            keys.append(Quoted(f.FieldName()) + QStringLiteral(" = ") + f.GetRecordedValueToSQL());
    }
    if (assignments.isEmpty()) {
        TReturnBoolean r = Succeeded(false);
        r.Mensage = table + QStringLiteral(": Não existem campos para atualizar");
        return r;
    }
    if (keys.isEmpty())
        return Failed(table + QStringLiteral(": Não existem existem campos primários"));
    TReturnBoolean r;
    QStringList lines{QStringLiteral("UPDATE ") + table, QStringLiteral("SET"), assignments.first()};
    for (int i = 1; i < assignments.size(); ++i)
        lines.append(QLatin1Char(',') + assignments[i]);
    if (!RunWhereKeys(aConector, table, lines, keys, aSql, r))
        return r;
    aRecord.MarkStored();
    return r;
}

TReturnBoolean Delete(data::Connection &aConector, TDto &aRecord, QString &aSql)
{
    const QString table = aRecord.GetTableName();
    QStringList keys;
    for (const TDto::TPublished &p : aRecord.Published()) {
        const TBaseField &f = *p.Field;
        if (!IsKey(f))
            continue;
        // The row as it was read, even when the key was changed since; a record
        // never stored has only its current key.
        keys.append(Quoted(f.FieldName()) + QStringLiteral(" = ") +
                    (f.RecordedIsNull() ? f.GetValueToSQL() : f.GetRecordedValueToSQL()));
    }
    if (keys.isEmpty())
        return Failed(table + QStringLiteral(": Não existem campos primários"));
    QStringList lines{QStringLiteral("DELETE FROM ") + table};
    TReturnBoolean r;
    if (!RunWhereKeys(aConector, table, lines, keys, aSql, r))
        return r;
    aRecord.MarkExcluded();
    return r;
}

} // namespace blo
