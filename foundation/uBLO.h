// The generic business object: builds MySQL statements from a record class's
// field objects, reads rows into new records and stores the one record it
// holds (Registro) by its state. Failures come back in result records; nothing
// is committed or rolled back here: the caller does that on its connection.
#pragma once

#include "URetorno.h"
#include "uDTO.h"
#include "uObjListDto.h"

#include "Connection.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <vector>

// The record-class-independent work of TBLO<T>.
namespace blo
{

using TFiltro = QPair<QString, QVariant>;

// "SELECT", one "  table.column," line per selectable column (the last without
// the comma), "FROM table".
QStringList DefaultSelect(const TDto &aSample);
// The value by which a field object filters, of a kind that Condition takes.
QVariant FilterValue(const TBaseField &aFilter);
// " = " and the value as an SQL literal; an empty text with aError set when the
// value's kind cannot be compared.
QString Condition(const data::Connection &aConector, const QString &aFieldName, const QVariant &aValue,
                  QString &aError);
// The WHERE lines of a selection by pairs; false with aError set on a refused value.
bool WhereLines(const data::Connection &aConector, const QList<TFiltro> &aFilters, QStringList &aLines,
                QString &aError);
// The text of an error of any kind.
QString ErrorText(const std::exception &e);

TReturnBoolean Insert(data::Connection &aConector, TDto &aRecord, QString &aSql);
TReturnBoolean Update(data::Connection &aConector, TDto &aRecord, QString &aSql);
TReturnBoolean Delete(data::Connection &aConector, TDto &aRecord, QString &aSql);

// Attempts of an insert refused as a duplicate key, and the pause between them.
constexpr int kInsertAttempts = 5;
constexpr int kInsertPauseMs = 500;

} // namespace blo

template <class T> class TBLO
{
public:
    using TFiltro = blo::TFiltro;

    explicit TBLO(data::Connection *aConector) : fConector(aConector) {}
    virtual ~TBLO() = default;
    TBLO(const TBLO &) = delete;
    TBLO &operator=(const TBLO &) = delete;

    data::Connection *Conector() const { return fConector; }
    bool CreateDataSet() const { return fCreateDataset; }
    void SetCreateDataSet(bool aValue) { fCreateDataset = aValue; }
    bool ObjectsOwnInList() const { return fObjectsOwnInList; }
    void SetObjectsOwnInList(bool aValue) { fObjectsOwnInList = aValue; }
    // The record that Post, Insert, Update and Delete work on; not owned.
    T *Registro() const { return fObj; }
    void SetDto(T *Obj) { fObj = Obj; }
    // The last statement that Insert, Update or Delete executed successfully.
    QString SQL() const { return fSql; }
    void SetSQL(const QString &aSql) { fSql = aSql; }

    virtual QStringList GetDefaultSelect()
    {
        std::unique_ptr<T> sample(CreateDto<T>());
        return blo::DefaultSelect(*sample);
    }

    virtual TReturnObjLstDto<T> SelectAll() { return GetList(GetDefaultSelect()); }

    virtual TReturnObjLstDto<T> GetList(const QStringList &aSQL)
    {
        TReturnObjLstDto<T> result;
        result.Clear();
        result.Value = new TObjLstDto<T>(fCreateDataset, fObjectsOwnInList);
        QString field;
        try {
            // Kept as the server's bytes, each row made into its record when
            // first asked for: a list of thousands of records stays small.
            auto rows = std::make_unique<TDtoRows>(fConector->ReadRows(aSQL.join(QLatin1Char('\n'))));
            const std::unique_ptr<T> scratch(CreateDto<T>());
            try {
                rows->Check(*scratch, field);
            } catch (...) {
                // The rows before the one that failed stay in the list.
                result.Value->AddRows(std::move(rows));
                throw;
            }
            result.Value->AddRows(std::move(rows));
            result.HasError = false;
        } catch (const std::exception &e) {
            result.Mensage = (fObj ? fObj->GetTableName() : QString()) +
                             (field.isEmpty() ? QString() : QLatin1Char('.') + field) + QStringLiteral(": ") +
                             blo::ErrorText(e);
        }
        return result;
    }

    virtual TReturnObjLstDto<T> SelectBy(const TBaseField *aFilter)
    {
        if (!aFilter) {
            TReturnObjLstDto<T> result;
            result.Clear();
            result.Mensage = QStringLiteral("Informe no mínimo um filtro.");
            return result;
        }
        return SelectBy(aFilter->FieldName(), blo::FilterValue(*aFilter));
    }

    virtual TReturnObjLstDto<T> SelectBy(const QString &aFieldName, const QVariant &aFieldValue)
    {
        TReturnObjLstDto<T> result;
        result.Clear();
        if (aFieldName.trimmed().isEmpty()) {
            result.Mensage = QStringLiteral("Informe o nome do campo.");
            return result;
        }
        if (!aFieldValue.isValid()) {
            result.Mensage = QStringLiteral("Informe o valor do filtro.");
            return result;
        }
        return SelectBy(QList<TFiltro>{{aFieldName, aFieldValue}});
    }

    virtual TReturnObjLstDto<T> SelectBy(const QList<const TBaseField *> &aFilters)
    {
        QList<TFiltro> pairs;
        for (const TBaseField *f : aFilters)
            if (f)
                pairs.append({f->FieldName(), blo::FilterValue(*f)});
        if (pairs.size() != aFilters.size())
            pairs.clear();
        return SelectBy(pairs);
    }

    virtual TReturnObjLstDto<T> SelectBy(const QList<TFiltro> &aFilters)
    {
        TReturnObjLstDto<T> result;
        result.Clear();
        if (aFilters.isEmpty()) {
            result.Mensage = QStringLiteral("Informe no mínimo um filtro.");
            return result;
        }
        QStringList sql = GetDefaultSelect();
        if (!blo::WhereLines(*fConector, aFilters, sql, result.Mensage))
            return result;
        return GetList(sql);
    }

    virtual TReturnBoolean Post()
    {
        TReturnBoolean result;
        result.Clear();
        if (!fObj) {
            result.Mensage = NoRecord();
            return result;
        }
        switch (fObj->State()) {
        case TState::New:
        case TState::Insert:
            return Insert();
        case TState::Update:
            return Update();
        case TState::Delete:
            return Delete();
        case TState::Ready:
        case TState::Excluded:
            break;
        }
        result.HasError = false;
        result.Value = true;
        return result;
    }

    virtual TReturnBoolean Insert() { return Run(&blo::Insert); }
    virtual TReturnBoolean Update() { return Run(&blo::Update); }
    virtual TReturnBoolean Delete() { return Run(&blo::Delete); }

    virtual void FreeAndNilRegister()
    {
        delete fObj;
        fObj = nullptr;
    }

private:
    static QString NoRecord() { return QStringLiteral("Informe o registro a gravar."); }

    TReturnBoolean Run(TReturnBoolean (*aOperation)(data::Connection &, TDto &, QString &))
    {
        fSql.clear();
        if (!fObj) {
            TReturnBoolean result;
            result.Clear();
            result.Mensage = NoRecord();
            return result;
        }
        return aOperation(*fConector, *fObj, fSql);
    }

    data::Connection *fConector;
    bool fCreateDataset = false;
    bool fObjectsOwnInList = true;
    T *fObj = nullptr;
    QString fSql;
};
