// The program's object lists: a list of objects that may own them.
#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <stdexcept>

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

template <class T> class TObjLst
{
public:
    explicit TObjLst(bool AOwnsObjects = true) : fOwnsObjects(AOwnsObjects) {}
    virtual ~TObjLst() { ClearItems(); }
    TObjLst(const TObjLst &) = delete;
    TObjLst &operator=(const TObjLst &) = delete;

    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool aOwns) { fOwnsObjects = aOwns; }
    int Count() const { return int(fItems.size()); }
    bool IsEmpty() const { return fItems.isEmpty(); }
    T *Items(int Index) const
    {
        Check(Index);
        return fItems.at(Index);
    }
    T *operator[](int Index) const { return Items(Index); }
    int IndexOf(const T *Value) const { return int(fItems.indexOf(const_cast<T *>(Value))); }
    bool Contains(const T *Value) const { return IndexOf(Value) >= 0; }
    const QList<T *> &ToList() const { return fItems; }
    auto begin() const { return fItems.cbegin(); }
    auto end() const { return fItems.cend(); }

    T *First() const { return fItems.isEmpty() ? nullptr : fItems.first(); }
    T *Last() const { return fItems.isEmpty() ? nullptr : fItems.last(); }
    int Add(T *Value)
    {
        fItems.append(Value);
        return int(fItems.size()) - 1;
    }
    void Insert(int Index, T *Value)
    {
        if (Index < 0 || Index > Count())
            throw EArgumentOutOfRange();
        fItems.insert(Index, Value);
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
        T *item = fItems.takeAt(Index);
        if (fOwnsObjects)
            delete item;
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
        if (i < 0)
            return nullptr;
        return fItems.takeAt(i);
    }
    T *ExtractItem(T *Value, TDirection Direction)
    {
        const int i = Direction == TDirection::FromBeginning ? IndexOf(Value) : int(fItems.lastIndexOf(Value));
        return i < 0 ? nullptr : fItems.takeAt(i);
    }
    int RemoveItem(T *Value, TDirection Direction)
    {
        const int i = Direction == TDirection::FromBeginning ? IndexOf(Value) : int(fItems.lastIndexOf(Value));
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
    void Clear() { ClearItems(); }
    // Orders the list by a "less than" of two objects.
    void SortBy(const std::function<bool(const T *, const T *)> &aLess)
    {
        std::stable_sort(fItems.begin(), fItems.end(), aLess);
    }

protected:
    void Check(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw EArgumentOutOfRange();
    }
    void ClearItems()
    {
        QList<T *> items;
        items.swap(fItems);
        if (fOwnsObjects)
            qDeleteAll(items);
    }
    QList<T *> fItems;
    bool fOwnsObjects;
};
