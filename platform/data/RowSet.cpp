#include "RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>
#include <cstring>

namespace data
{

QString Utf8Text(const char *bytes, qsizetype length)
{
    if (length < 3 || memcmp(bytes, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(bytes, length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, length));
}

QVariant ConvertValue(ValueKind kind, const char *v, unsigned long len)
{
    if (!v)
        return {};
    const QByteArray raw = QByteArray::fromRawData(v, int(len));
    switch (kind) {
    case ValueKind::Signed:
        return raw.toLongLong();
    case ValueKind::Unsigned:
        return raw.toULongLong();
    case ValueKind::Double:
        return raw.toDouble();
    case ValueKind::Date: {
        const QDate d = QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case ValueKind::DateTime: {
        const QDateTime dt =
            QDateTime::fromString(QString::fromLatin1(raw.left(19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
    }
    case ValueKind::Time:
        return QTime::fromString(QString::fromLatin1(raw.left(8)), QStringLiteral("HH:mm:ss"));
    case ValueKind::Bytes:
        return QByteArray(v, int(len));
    case ValueKind::Text:
        break;
    }
    return Utf8Text(v, qsizetype(len));
}

void RowSet::Reset(const QStringList &columns, std::vector<ValueKind> kinds)
{
    m_columns = columns;
    m_kinds = std::move(kinds);
    m_store.Reset(int(m_columns.size()));
}

int RowSet::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::Value(int row, int column) const
{
    if (row < 0 || row >= Count() || column < 0 || column >= ColumnCount())
        return {};
    const Cell c = m_store.At(row, column);
    return ConvertValue(m_kinds[size_t(column)], c.Data, (unsigned long)(c.Length));
}

QVariant RowSet::Value(int row, const QString &column) const
{
    return Value(row, ColumnIndex(column));
}

} // namespace data
