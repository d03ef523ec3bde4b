// A result read whole and kept as the bytes the server sent (in a RowStore):
// column names, how each column's text reads, and the rows. Values are made
// only when asked for, so a large read costs little more than its text.
#pragma once

#include "RowStore.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace data
{

// How a column's text becomes a value (from the column's metadata).
enum class ValueKind : quint8 { Signed, Unsigned, Double, Date, DateTime, Time, Bytes, Text };

// UTF-8 text as a string, a leading U+FEFF kept (QString::fromUtf8 drops it).
QString Utf8Text(const char *bytes, qsizetype length);
// The value of a column's text; null bytes give an invalid QVariant (NULL).
QVariant ConvertValue(ValueKind kind, const char *bytes, unsigned long length);

class RowSet
{
public:
    RowSet() = default;
    RowSet(RowSet &&) = default;
    RowSet &operator=(RowSet &&) = default;

    int ColumnCount() const { return int(m_columns.size()); }
    const QStringList &Columns() const { return m_columns; }
    ValueKind Kind(int column) const { return m_kinds[size_t(column)]; }
    int ColumnIndex(const QString &name) const; // case-insensitive, -1 when absent
    int Count() const { return m_store.Count(); }
    bool IsEmpty() const { return m_store.Count() == 0; }
    QVariant Value(int row, int column) const;
    // The server's text of a cell, unconverted (null for NULL).
    Cell At(int row, int column) const { return m_store.At(row, column); }
    QVariant Value(int row, const QString &column) const;
    // Bytes held for the rows (for the benchmark's figures).
    quint64 BytesReserved() const { return m_store.BytesReserved(); }

    // For the connection that fills it.
    void Reset(const QStringList &columns, std::vector<ValueKind> kinds);
    void Append(const char *const *cells, const unsigned long *lengths) { m_store.Append(cells, lengths); }

private:
    QStringList m_columns;
    std::vector<ValueKind> m_kinds;
    RowStore m_store;
};

} // namespace data
