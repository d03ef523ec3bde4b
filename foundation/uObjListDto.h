// Lists of records that can mirror them, row for row, into an in-memory table
// with a data source, so that a grid shows and edits them. Changes travel both
// ways: a field object that changes rewrites its row, and a row that the grid
// inserts, edits or deletes creates, updates or removes the record behind it.
#pragma once

#include "uDTO.h"
#include "uDtoRows.h"
#include "uObjList.h"

#include "DataSet.h"

#include <QLocale>
#include <memory>

namespace data
{
class MemTable;
class DataSource;
} // namespace data

// The table side of a mirrored list, independent of the record class.
class TObjLstDtoMirror
{
public:
    virtual ~TObjLstDtoMirror();

    data::DataSource *DataSource() const { return fDS; }
    data::MemTable *FDMenTable() const { return fFDM; }
    // "_index" when the list has a table, empty otherwise.
    QString IndexFieldName() const { return fIndexFieldName; }
    TOrigemOperacao OrigemOperacao() const { return fOrigemOperacao; }

    // A field object of a mirrored record changed (or became null).
    void UpdateDataSetField(qint64 aRegId, const QString &aFieldName, const QVariant &aValue,
                            const QString &enumToString);

protected:
    TObjLstDtoMirror() = default;

    // Builds and opens the table from a sample record of the list's class; the
    // sample stays to run the class's calculated-field routine.
    void BuildTable(std::unique_ptr<TDto> aSample);
    // Appends the record's row (when there is a table) and binds its fields.
    void MirrorRecord(TDto &aRecord);
    // Removes the row of the record (when there is a table).
    void RemoveRow(const TDto &aRecord);
    void RemoveRow(qint64 aRegId);
    // Appends the rows of records read but not made (when there is a table),
    // each from a record made for the moment; returns the key of the first row
    // (the others follow it), 0 without a table.
    qint64 MirrorRows(const TDtoRows &aRows, int aCount, const std::function<TDto *()> &aMake);
    // Binds a record made later to its row.
    void BindRecord(TDto &aRecord, qint64 aRegId);
    void EmptyTable();
    // The record leaves the list without being freed: it tells this list no more.
    static void Unbind(TDto &aRecord);
    // 1-based current row of the table; 0 when it has no rows.
    int TableRecNo() const;
    // The text by which Find, Locate and the grid compare values.
    static QString ValueText(const QVariant &aValue);
    // Orders two values of one field by their kind; nulls first.
    static int CompareFields(const TBaseField &a, const TBaseField &b);

    // What the record class's list does for the table's handlers.
    virtual TDto *NewRecordInList() = 0;
    virtual void DropFromList(TDto *aRecord) = 0;
    virtual TDto *FindRecordByRegId(qint64 aRegId) const = 0;

private:
    // Sets the origin to Lista for the duration of a write into the table.
    class ListaGuard;
    void BindField(TBaseField &aField, qint64 aRegId);
    void OnBeforePost(data::DataSet &ds);
    void OnBeforeDelete(data::DataSet &ds);
    void OnUpdateRecord(data::DataSet &ds, data::UpdateKind kind, data::UpdateAction &action);
    void ReadRowInto(TDto &aRecord, bool onlyChanged);
    bool LocateRow(qint64 aRegId);

    QString fIndexFieldName;
    qint64 fRegId = 0;
    data::MemTable *fFDM = nullptr;
    data::DataSource *fDS = nullptr;
    TOrigemOperacao fOrigemOperacao = TOrigemOperacao::Sem;
    TCalcFieldEvent fOnCalFields;
    std::unique_ptr<TDto> fSample;
};

template <class T> class TObjLstDto : public TObjLst<T>, public TObjLstDtoMirror
{
    using Base = TObjLst<T>;

public:
    explicit TObjLstDto(bool AOwnsObjects) : Base(AOwnsObjects) {}
    TObjLstDto(bool CreateDataSet, bool AOwnsObjects) : Base(AOwnsObjects)
    {
        if (CreateDataSet) {
            BuildTable(std::unique_ptr<TDto>(CreateDto<T>()));
        }
    }
    ~TObjLstDto() override
    {
        // Records this list does not own outlive it: they stop telling it.
        // The table goes next (the mirror's destructor), then the records.
        if (!this->fOwnsObjects)
            UnbindMade();
    }

    // Appends the first aRows->Good() rows that a business object read; each
    // becomes its record (marked stored, bound to its row) when first asked for.
    void AddRows(std::unique_ptr<TDtoRows> aRows)
    {
        const int count = aRows->Good();
        if (count == 0)
            return;
        // One read waits to be made at a time: the rows of an earlier one are made now.
        for (int i = 0; fRows && i < this->Count(); ++i)
            this->At(i);
        fFirstRegId = MirrorRows(*aRows, count, [] { return CreateDto<T>(); });
        fRows = std::move(aRows);
        this->AddPending(count);
    }

    // The record found by the last Locate, or none.
    T *Registro() const { return fRegistro; }

    T *First() const { return Base::First(); }
    int Add(T *Value)
    {
        const int index = Base::Add(Value);
        MirrorRecord(*Value);
        return index;
    }
    // As Add, then the record moves to Index in the list; its row stays last.
    void Insert(int Index, T *Value)
    {
        if (Index < 0 || Index > this->Count())
            throw EArgumentOutOfRange();
        Add(Value);
        this->MoveItem(this->Count() - 1, Index);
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
    // Ranges of another list, and removal by direction, are not offered here.
    void AddRange(const TObjLst<T> &) { throw EListaRecusada(QStringLiteral("Função inacessível")); }
    void InsertRange(int, const TObjLst<T> &) { throw EListaRecusada(QStringLiteral("Função indisponível")); }
    T *ExtractItem(T *, TDirection) { throw EListaRecusada(QStringLiteral("Função indisponível")); }
    int RemoveItem(T *, TDirection) { throw EListaRecusada(QStringLiteral("Função indisponível")); }
    void DeleteRange(int, int) { throw EListaRecusada(QStringLiteral("Função indisponível")); }

    void Delete(int Index)
    {
        this->Check(Index);
        const int row = this->PendingRowAt(Index);
        if (row >= 0) {
            RemoveRow(PendingRegId(row));
            Base::Delete(Index);
            return;
        }
        T *record = this->MadeAt(Index);
        RemoveRow(*record);
        if (fRegistro == record)
            fRegistro = nullptr;
        if (!this->fOwnsObjects)
            Unbind(*record);
        Base::Delete(Index);
    }
    int Remove(T *Value)
    {
        const int i = this->IndexOf(Value);
        if (i >= 0)
            Delete(i);
        return i;
    }
    T *Extract(T *Value)
    {
        const int i = this->IndexOf(Value);
        if (i < 0)
            return nullptr;
        RemoveRow(*Value);
        Unbind(*Value);
        if (fRegistro == Value)
            fRegistro = nullptr;
        return this->TakeAt(i);
    }
    void Clear()
    {
        if (!this->fOwnsObjects)
            UnbindMade();
        fRegistro = nullptr;
        Base::Clear();
        EmptyTable();
    }

    // The first record whose field in the named property holds the value,
    // compared as text.
    T *Find(const QString &PropertyName, const QVariant &value) const
    {
        const QString wanted = ValueText(value);
        for (T *r : *this) {
            const TBaseField *f = r->FieldByProperty(PropertyName);
            if (f && ValueText(f->GetValue()) == wanted)
                return r;
        }
        return nullptr;
    }
    T *Find(const TBaseField *campo, const QVariant &value) const
    {
        const QString property = PropertyOf(campo);
        return property.isEmpty() ? nullptr : Find(property, value);
    }
    bool Locate(const QString &KeyFields, const QVariant &KeyValues, data::LocateOptions Options)
    {
        const bool noCase = Options & data::CaseInsensitive;
        const bool partial = Options & data::PartialKey;
        const QLocale locale;
        QString wanted = ValueText(KeyValues);
        if (noCase)
            wanted = locale.toUpper(wanted);
        fRegistro = nullptr;
        for (T *r : *this) {
            const TBaseField *f = r->FieldByProperty(KeyFields);
            if (!f)
                continue;
            QString text = ValueText(f->GetValue());
            if (noCase)
                text = locale.toUpper(text);
            if (partial ? text.contains(wanted) : text == wanted) {
                fRegistro = r;
                return true;
            }
        }
        return false;
    }
    // The record at the table's current row (by position in the list).
    T *GetObject() const
    {
        const int recNo = TableRecNo();
        return recNo == 0 ? nullptr : this->Items(recNo - 1);
    }

    // Orders the list (not the table) by the named property's values, compared
    // by their kind: numbers as numbers, dates as dates, texts by code unit.
    void Sort(const QString &aPropertyName, TOrdem aOrdem)
    {
        if (this->IsEmpty())
            return;
        const bool desc = aOrdem == TOrdem::Decrecente;
        this->SortBy([&](const T *a, const T *b) {
            const TBaseField *fa = a->FieldByProperty(aPropertyName);
            const TBaseField *fb = b->FieldByProperty(aPropertyName);
            if (!fa || !fb)
                return false;
            const int c = CompareFields(*fa, *fb);
            return desc ? c > 0 : c < 0;
        });
    }
    void Sort(const TBaseField *aField, TOrdem aOrdem)
    {
        const QString property = PropertyOf(aField);
        if (!property.isEmpty())
            Sort(property, aOrdem);
    }

    // The record whose first field object carries the row key.
    T *FindByRegId(qint64 aRegId) const
    {
        for (int i = 0; i < this->Count(); ++i) {
            // A record not made yet carries the key of its row.
            const int row = this->PendingRowAt(i);
            if (row >= 0) {
                if (PendingRegId(row) == aRegId)
                    return this->Items(i);
                continue;
            }
            T *r = this->MadeAt(i);
            if (r->Fields().empty())
                throw EDtoInvalidCast(r->ClassName() + QStringLiteral(": a primeira propriedade não é um campo"));
            if (r->Fields().front()->RegId() == aRegId)
                return r;
        }
        return nullptr;
    }

protected:
    TDto *NewRecordInList() override
    {
        T *record = CreateDto<T>();
        Base::Add(record);
        return record;
    }
    void DropFromList(TDto *aRecord) override
    {
        T *record = static_cast<T *>(aRecord);
        if (fRegistro == record)
            fRegistro = nullptr;
        const int i = this->IndexOf(record);
        if (i >= 0) {
            if (!this->fOwnsObjects)
                Unbind(*record);
            Base::Delete(i);
        }
    }
    TDto *FindRecordByRegId(qint64 aRegId) const override { return FindByRegId(aRegId); }
    T *MakeItem(int aRow) override
    {
        std::unique_ptr<T> record(CreateDto<T>());
        fRows->Fill(*record, aRow);
        if (FDMenTable())
            BindRecord(*record, PendingRegId(aRow));
        return record.release();
    }
    void NoPendingLeft() override { fRows.reset(); }

private:
    // The property of the first record whose field bears the given field's name.
    QString PropertyOf(const TBaseField *aField) const
    {
        if (!aField || this->IsEmpty())
            return QString();
        return this->First()->PropertyOfField(aField->FieldName());
    }
    // The key of the table row of a record not made yet; 0 without a table,
    // as a record's fields carry then.
    qint64 PendingRegId(int aRow) const { return FDMenTable() ? fFirstRegId + aRow : 0; }
    void UnbindMade()
    {
        for (int i = 0; i < this->Count(); ++i)
            if (T *r = this->MadeAt(i))
                Unbind(*r);
    }

    T *fRegistro = nullptr;
    // The rows read and not all made yet, and the table key of the first of them.
    std::unique_ptr<TDtoRows> fRows;
    qint64 fFirstRegId = 0;
};
