#include "RowStore.h"

#include <algorithm>
#include <cstring>

namespace data
{

namespace
{

// Chunks grow from FirstChunk, each as large as all before it, up to
// ChunkSize: a result of a few rows (a detail, a look-up) takes a small block
// of the heap, not a megabyte mapped and unmapped again at every open.
constexpr size_t FirstChunk = 16 << 10, ChunkSize = 1 << 20;

inline size_t VarintSize(quint64 v)
{
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

inline char *PutVarint(char *p, quint64 v)
{
    while (v >= 0x80) {
        *p++ = char((v & 0x7f) | 0x80);
        v >>= 7;
    }
    *p++ = char(v);
    return p;
}

inline const char *GetVarint(const char *p, quint64 &v)
{
    v = 0;
    int shift = 0;
    for (;;) {
        const unsigned char b = static_cast<unsigned char>(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return p;
        shift += 7;
    }
}

} // namespace

void RowStore::Reset(int columns)
{
    m_columns = columns;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_chunks.clear();
    m_pos = nullptr;
    m_left = 0;
    m_reserved = 0;
    m_seen = {};
}

void RowStore::Reserve(int rows)
{
    m_rows.reserve(size_t(rows));
    m_ids.reserve(size_t(rows));
}

char *RowStore::Allocate(size_t bytes)
{
    if (bytes > m_left) {
        // A row larger than a chunk gets a chunk of its own.
        const size_t chunk = std::clamp(size_t(m_reserved), FirstChunk, ChunkSize);
        const size_t size = std::max(bytes, chunk);
        m_chunks.emplace_back(new char[size]);
        m_reserved += size;
        if (size == chunk || m_left < 4096) {
            m_pos = m_chunks.back().get();
            m_left = size;
        } else {
            return m_chunks.back().get();
        }
    }
    char *p = m_pos;
    m_pos += bytes;
    m_left -= bytes;
    return p;
}

void RowStore::Append(const char *const *cells, const unsigned long *lengths)
{
    size_t bytes = 0;
    for (int c = 0; c < m_columns; ++c)
        bytes += cells[c] ? VarintSize(quint64(lengths[c]) + 1) + lengths[c] : 1;
    char *p = Allocate(bytes);
    m_rows.push_back(p);
    m_ids.push_back(m_nextId++);
    for (int c = 0; c < m_columns; ++c) {
        if (!cells[c]) {
            *p++ = 0;
            continue;
        }
        p = PutVarint(p, quint64(lengths[c]) + 1);
        std::memcpy(p, cells[c], lengths[c]);
        p += lengths[c];
    }
}

static const char *Encode(RowStore *, char *p, const std::vector<Cell> &cells)
{
    for (const Cell &cell : cells) {
        if (cell.IsNull()) {
            *p++ = 0;
            continue;
        }
        p = PutVarint(p, quint64(cell.Length) + 1);
        std::memcpy(p, cell.Data, size_t(cell.Length));
        p += cell.Length;
    }
    return p;
}

static size_t EncodedSize(const std::vector<Cell> &cells)
{
    size_t bytes = 0;
    for (const Cell &cell : cells)
        bytes += cell.IsNull() ? 1 : VarintSize(quint64(cell.Length) + 1) + size_t(cell.Length);
    return bytes;
}

quint32 RowStore::InsertAt(int pos, const std::vector<Cell> &cells)
{
    char *p = Allocate(EncodedSize(cells));
    Encode(this, p, cells);
    const quint32 id = m_nextId++;
    m_rows.insert(m_rows.begin() + pos, p);
    m_ids.insert(m_ids.begin() + pos, id);
    return id;
}

void RowStore::Replace(int row, const std::vector<Cell> &cells)
{
    // The old bytes stay in their chunk until the store is reset.
    char *p = Allocate(EncodedSize(cells));
    Encode(this, p, cells);
    m_rows[size_t(row)] = p;
}

void RowStore::Remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
    m_ids.erase(m_ids.begin() + row);
}

void RowStore::Permute(const std::vector<int> &perm)
{
    std::vector<const char *> rows(perm.size());
    std::vector<quint32> ids(perm.size());
    for (size_t i = 0; i < perm.size(); ++i) {
        rows[i] = m_rows[size_t(perm[i])];
        ids[i] = m_ids[size_t(perm[i])];
    }
    m_rows.swap(rows);
    m_ids.swap(ids);
}

Cell RowStore::At(int row, int column) const
{
    const char *p = m_rows[size_t(row)];
    int c = 0;
    // A row is mostly read column after column: carry on from the last cell
    // found in it rather than walk its cells from the first again.
    if (m_seen.Row == p && m_seen.Column <= column) {
        c = m_seen.Column;
        p = m_seen.Cell;
    }
    const char *const rowStart = m_rows[size_t(row)];
    quint64 v = 0;
    for (; c < column; ++c) {
        p = GetVarint(p, v);
        if (v)
            p += v - 1;
    }
    m_seen = {rowStart, column, p};
    p = GetVarint(p, v);
    if (!v)
        return {};
    return {p, int(v - 1)};
}

int RowStore::RowOfId(quint32 id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : int(it - m_ids.begin());
}

} // namespace data
