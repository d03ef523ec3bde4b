// The program's object lists: a list of objects that may own them.
#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

enum class TOrdem { Crescente, Decrecente };

// Which end ExtractItem and RemoveItem search from.
enum class TDirection { FromBeginning, FromEnd };

// An index outside a list.
class EArgumentOutOfRange : public std::out_of_range
{
public:
    EArgumentOutOfRange() : std::out_of_range("Argumento fora do intervalo") {}
};

// A list operation that the list refuses.
class EListaRecusada : public std::runtime_error
{
public:
    explicit EListaRecusada(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// A list of objects. An object may also stand in the list as a row read but
// not made yet (a list of thousands of records read from the database stays
// small): it is made when first asked for and is the same object from then on.
template <class T> class TObjLst
{
public:
    // Walks the list in order, making each object as it is reached.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T *;
        using difference_type = std::ptrdiff_t;
        using pointer = T *const *;
        using reference = T *;

        const_iterator() = default;
        const_iterator(const TObjLst *aList, int aIndex) : m_list(aList), m_index(aIndex) {}
        T *operator*() const { return m_list->Items(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &o) const { return m_index == o.m_index; }
        bool operator!=(const const_iterator &o) const { return m_index != o.m_index; }

    private:
        const TObjLst *m_list = nullptr;
        int m_index = 0;
    };

    explicit TObjLst(bool AOwnsObjects = true) : fOwnsObjects(AOwnsObjects) {}
    virtual ~TObjLst() { ClearItems(false); }
    TObjLst(const TObjLst &) = delete;
    TObjLst &operator=(const TObjLst &) = delete;

    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool aOwns) { fOwnsObjects = aOwns; }
    int Count() const { return int(fSlots.size()); }
    bool IsEmpty() const { return fSlots.empty(); }
    T *Items(int Index) const
    {
        Check(Index);
        return At(Index);
    }
    T *operator[](int Index) const { return Items(Index); }
    // An object not made yet cannot be the one sought: nothing is made here.
    int IndexOf(const T *Value) const
    {
        const auto it = std::find(fSlots.begin(), fSlots.end(), Slot(Value));
        return it == fSlots.end() ? -1 : int(it - fSlots.begin());
    }
    bool Contains(const T *Value) const { return IndexOf(Value) >= 0; }
    QList<T *> ToList() const
    {
        QList<T *> items;
        items.reserve(Count());
        for (int i = 0; i < Count(); ++i)
            items.append(At(i));
        return items;
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Count()); }

    T *First() const { return IsEmpty() ? nullptr : At(0); }
    T *Last() const { return IsEmpty() ? nullptr : At(Count() - 1); }
    int Add(T *Value)
    {
        fSlots.push_back(Slot(Value));
        return Count() - 1;
    }
    void Insert(int Index, T *Value)
    {
        if (Index < 0 || Index > Count())
            throw EArgumentOutOfRange();
        fSlots.insert(fSlots.begin() + Index, Slot(Value));
    }
    void AddRange(const QList<T *> &Values)
    {
        for (T *v : Values)
            Add(v);
    }
    void InsertRange(int Index, const QList<T *> &Values)
    {
        for (int i = int(Values.size()) - 1; i >= 0; --i)
            Insert(Index, Values.at(i));
    }
    void Delete(int Index)
    {
        Check(Index);
        const quintptr slot = fSlots[size_t(Index)];
        fSlots.erase(fSlots.begin() + Index);
        if (IsPending(slot))
            PendingGone();
        else if (fOwnsObjects)
            delete Object(slot);
    }
    int Remove(T *Value)
    {
        const int i = IndexOf(Value);
        if (i >= 0)
            Delete(i);
        return i;
    }
    T *Extract(T *Value)
    {
        const int i = IndexOf(Value);
        return i < 0 ? nullptr : TakeAt(i);
    }
    T *ExtractItem(T *Value, TDirection Direction)
    {
        const int i = Direction == TDirection::FromBeginning ? IndexOf(Value) : LastIndexOf(Value);
        return i < 0 ? nullptr : TakeAt(i);
    }
    int RemoveItem(T *Value, TDirection Direction)
    {
        const int i = Direction == TDirection::FromBeginning ? IndexOf(Value) : LastIndexOf(Value);
        if (i >= 0)
            Delete(i);
        return i;
    }
    void DeleteRange(int AIndex, int ACount)
    {
        if (AIndex < 0 || ACount < 0 || AIndex + ACount > Count())
            throw EArgumentOutOfRange();
        for (int i = 0; i < ACount; ++i)
            Delete(AIndex);
    }
    void Clear() { ClearItems(true); }
    // Orders the list by a "less than" of two objects (every object is made).
    void SortBy(const std::function<bool(const T *, const T *)> &aLess)
    {
        for (int i = 0; i < Count(); ++i)
            At(i);
        std::stable_sort(fSlots.begin(), fSlots.end(),
                         [&](quintptr a, quintptr b) { return aLess(Object(a), Object(b)); });
    }

protected:
    void Check(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EArgumentOutOfRange();
    }
    // The object at Index, made now when it was still a row.
    T *At(int Index) const
    {
        quintptr &slot = fSlots[size_t(Index)];
        if (IsPending(slot)) {
            T *made = const_cast<TObjLst *>(this)->MakeItem(RowOf(slot));
            slot = Slot(made);
            PendingGone();
        }
        return Object(slot);
    }
    // The object at Index when made, none while it is still a row.
    T *MadeAt(int Index) const
    {
        const quintptr slot = fSlots[size_t(Index)];
        return IsPending(slot) ? nullptr : Object(slot);
    }
    // The row that Index stands for, or -1 when its object is made.
    int PendingRowAt(int Index) const
    {
        const quintptr slot = fSlots[size_t(Index)];
        return IsPending(slot) ? RowOf(slot) : -1;
    }
    // Appends rows 0..aRows-1 of what the list read, to be made on demand.
    void AddPending(int aRows)
    {
        fSlots.reserve(fSlots.size() + size_t(aRows));
        for (int row = 0; row < aRows; ++row)
            fSlots.push_back((quintptr(row) << 1) | 1);
        fPending += aRows;
    }
    int PendingCount() const { return fPending; }
    // Takes the object at Index out of the list without freeing it.
    T *TakeAt(int Index)
    {
        T *object = At(Index);
        fSlots.erase(fSlots.begin() + Index);
        return object;
    }
    void MoveItem(int aFrom, int aTo)
    {
        const quintptr slot = fSlots[size_t(aFrom)];
        fSlots.erase(fSlots.begin() + aFrom);
        fSlots.insert(fSlots.begin() + aTo, slot);
    }
    // Makes the object of a row added by AddPending; only lists that add such
    // rows are ever asked.
    virtual T *MakeItem(int aRow)
    {
        Q_UNUSED(aRow);
        throw std::logic_error("TObjLst: linha sem registro");
    }
    // Every row added by AddPending is made or gone: what they were read into may go.
    virtual void NoPendingLeft() {}
    void ClearItems(bool aTellPending)
    {
        std::vector<quintptr> slots;
        slots.swap(fSlots);
        if (fOwnsObjects)
            for (const quintptr slot : slots)
                if (!IsPending(slot))
                    delete Object(slot);
        const bool hadPending = fPending > 0;
        fPending = 0;
        if (hadPending && aTellPending)
            NoPendingLeft();
    }
    bool fOwnsObjects;

private:
    // An object's address, or a row not made yet (its number, tagged in the low bit).
    static quintptr Slot(const T *Value) { return quintptr(Value); }
    static bool IsPending(quintptr aSlot) { return aSlot & 1; }
    static int RowOf(quintptr aSlot) { return int(aSlot >> 1); }
    static T *Object(quintptr aSlot) { return reinterpret_cast<T *>(aSlot); }
    int LastIndexOf(const T *Value) const
    {
        for (int i = Count() - 1; i >= 0; --i)
            if (fSlots[size_t(i)] == Slot(Value))
                return i;
        return -1;
    }
    void PendingGone() const
    {
        if (--fPending == 0)
            const_cast<TObjLst *>(this)->NoPendingLeft();
    }

    mutable std::vector<quintptr> fSlots;
    mutable int fPending = 0;
};
