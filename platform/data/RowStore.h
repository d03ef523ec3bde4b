// Rows of a dataset kept as the bytes the server sent, in large chunks:
// each row is one contiguous run of cells, a cell being a length prefix
// (varint of length + 1, 0 for NULL) and its bytes. Values are converted to
// their types only when read, so a large result costs little more than its text.
#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

namespace data
{

struct Cell {
    const char *Data = nullptr; // null for NULL
    int Length = 0;
    bool IsNull() const { return Data == nullptr; }
};

class RowStore
{
public:
    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;
    // The rows' bytes stay where they are: only the owner changes.
    RowStore(RowStore &&) = default;
    RowStore &operator=(RowStore &&) = default;

    void Reset(int columns);
    int Columns() const { return m_columns; }
    int Count() const { return int(m_rows.size()); }
    void Reserve(int rows);

    // Appends a row from parallel arrays of pointers (null: NULL) and lengths.
    void Append(const char *const *cells, const unsigned long *lengths);
    // Inserts a row at position pos (0..Count()); returns its id.
    quint32 InsertAt(int pos, const std::vector<Cell> &cells);
    // Writes a new version of a row in place of the old one (same id).
    void Replace(int row, const std::vector<Cell> &cells);
    void Remove(int row);
    // Moves the rows into the order given (perm[i] is the old index of new row i).
    void Permute(const std::vector<int> &perm);

    Cell At(int row, int column) const;
    quint32 Id(int row) const { return m_ids[size_t(row)]; }
    int RowOfId(quint32 id) const; // -1 when gone
    // Bytes held by the chunks (for the benchmark's figures).
    quint64 BytesReserved() const { return m_reserved; }

private:
    char *Allocate(size_t bytes);

    int m_columns = 0;
    std::vector<const char *> m_rows;
    std::vector<quint32> m_ids;
    quint32 m_nextId = 1;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_pos = nullptr;
    size_t m_left = 0;
    quint64 m_reserved = 0;
    // Where At last found a cell: a row's bytes never move or change while
    // the chunks live, so the row's address names it.
    struct Seen {
        const char *Row = nullptr;
        int Column = 0;
        const char *Cell = nullptr;
    };
    mutable Seen m_seen;
};

} // namespace data
