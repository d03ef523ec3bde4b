/*
 * Turns the bytes held in the row store into Qt values at the moment a cell is asked for. Reset
 * sets the columns and their kinds, and rows are appended after it; Value then finds the cell and
 * hands its bytes to ConvertValue, which picks a parser by kind. Nothing converted is cached, so
 * reading a cell twice parses it twice.
 */
#include "RowSet.h"
#include "SqlTexto.h"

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

namespace
{

// Digits at p[0..n) as a number; -1 when any is not a digit.
inline int Digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        // A byte below '0' wraps to a huge unsigned number, so one comparison rejects both sides
        // of the digit range.
        const unsigned d = unsigned(p[i] - '0');
        if (d > 9)
            return -1;
        v = v * 10 + int(d);
    }
    return v;
}

} // namespace

QDate SqlDate(const char *p, qsizetype n)
{
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return {};
    // A year that is no number would read as -1, a valid year to QDate.
    const int year = Digits(p, 4);
    // A month or day of -1 fails QDate's own check, as does the year 0 of "0000-00-00".
    return year < 0 ? QDate() : QDate(year, Digits(p + 5, 2), Digits(p + 8, 2));
}

QTime SqlTime(const char *p, qsizetype n)
{
    if (n < 8 || p[2] != ':' || p[5] != ':')
        return {};
    return QTime(Digits(p, 2), Digits(p + 3, 2), Digits(p + 6, 2));
}

QVariant ConvertValue(ValueKind kind, const char *v, unsigned long len)
{
    if (!v)
        return {};
    // Wraps the bytes without copying, so raw must not outlive this call; the Bytes case makes a
    // real copy.
    const QByteArray raw = QByteArray::fromRawData(v, int(len));
    switch (kind) {
    case ValueKind::Signed:
        return raw.toLongLong();
    case ValueKind::Unsigned:
        return raw.toULongLong();
    case ValueKind::Double:
        return raw.toDouble();
    case ValueKind::Date: {
        const QDate d = SqlDate(v, qsizetype(len));
        // A date that does not parse gives a null of type QDate, still isValid(), unlike the
        // invalid QVariant of NULL.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case ValueKind::DateTime: {
        // Seconds only: a fraction after them is left out.
        const QDate d = SqlDate(v, qsizetype(len));
        // "2024-05-01 10:20:30" is 19 characters with the time from index 11; a shorter text gives
        // a null QDateTime.
        const QTime t = len >= 19 && v[10] == ' ' ? SqlTime(v + 11, qsizetype(len) - 11) : QTime();
        return d.isValid() && t.isValid() ? QVariant(QDateTime(d, t)) : QVariant(QMetaType(QMetaType::QDateTime));
    }
    case ValueKind::Time:
        return SqlTime(v, qsizetype(len));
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
    // Drops the rows held; kinds needs an entry for each column, since Value indexes it unchecked.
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
    // An unknown name becomes column -1, which reads as an invalid QVariant, just like NULL.
    return Value(row, ColumnIndex(column));
}

} // namespace data
