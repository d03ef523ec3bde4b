// Record objects: one row of one table, with a field object per column.
//
// A record class derives from TDto, names its table and class, creates its
// field objects in its constructor and publishes them, in column order, with
// Publish; it registers a factory under its class name (TDtoClasses), through
// which the business object and the object lists make records of it.
#pragma once

#include "uCustomField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace data
{
class DataSet;
}

enum class TState { New, Insert, Ready, Update, Delete, Excluded };

// The calculated-field routine of the in-memory table that mirrors records.
using TCalcFieldEvent = std::function<void(data::DataSet *DataSet)>;

class TDto
{
public:
    // A published field object: the property's name and the field it holds.
    struct TPublished {
        QString PropertyName;
        TBaseField *Field;
    };

    TDto();
    virtual ~TDto();
    TDto(const TDto &) = delete;
    TDto &operator=(const TDto &) = delete;

    TState State() const { return fState; }
    // The record class's CalcFields unless another routine was set.
    TCalcFieldEvent OnCalcFields() const;
    void SetOnCalcFields(TCalcFieldEvent aEvent);

    // Fills the calculated columns of the table that mirrors the class's records.
    virtual void CalcFields(data::DataSet *DataSet) const;
    virtual QString GetTableName() const = 0;
    // The record class's name, as registered in TDtoClasses.
    virtual QString ClassName() const = 0;
    virtual QString ToString() const;
    virtual void SetNotNull();
    virtual void Clear();

    void ChangeState();
    void SetForDeleting();
    // Fills the fields from a JSON object text; a text that is no JSON object
    // raises EDtoConvertError before any field changes.
    void FromJSON(const QString &aJson);
    QString ToJSON() const;

    // The published field objects in property order: the class's own first,
    // then those of its bases.
    QList<TPublished> Published() const;
    // The same field objects, without their property names.
    const std::vector<TBaseField *> &Fields() const { return fFields; }
    TBaseField *FieldByProperty(const QString &aPropertyName) const;
    TBaseField *FieldByName(const QString &aFieldName) const;
    QString PropertyOfField(const QString &aFieldName) const;

    // The record as stored in the database: every field's old and recorded
    // value become its value, and the state becomes Ready.
    void MarkStored();
    // Set by the business object after a successful delete.
    void MarkExcluded() { fState = TState::Excluded; }

protected:
    // Called by each record class's constructor with its own field objects, in
    // declaration order; the record owns them from then on.
    void Publish(std::initializer_list<TPublished> aFields);

private:
    TState fState = TState::New;
    // Set only when another routine than the class's own replaces it.
    std::unique_ptr<TCalcFieldEvent> fOnCalFields;
    // The property names are the same for every record of a class: one shared
    // copy, beside each record's own field objects.
    QStringList fNames;
    std::vector<TBaseField *> fFields;
};

// Record classes by name: each registers a factory for its parameterless
// constructor.
class TDtoClasses
{
public:
    using Factory = std::function<TDto *()>;
    static void Register(const QString &aClassName, Factory aFactory);
    template <class T> static bool Register()
    {
        Register(T::StaticClassName(), [] { return new T; });
        return true;
    }
    static bool IsRegistered(const QString &aClassName);
    // A new record of the named class; an unknown name raises EDtoInvalidCast.
    static TDto *Create(const QString &aClassName);
};

// A new record of class T made through its registered factory; a class not
// registered, or a factory that makes no T, raises EDtoInvalidCast.
template <class T> T *CreateDto()
{
    std::unique_ptr<TDto> made(TDtoClasses::Create(T::StaticClassName()));
    T *record = dynamic_cast<T *>(made.get());
    if (!record)
        throw EDtoInvalidCast(QStringLiteral("Conversão de classe inválida: ") + made->ClassName() +
                              QStringLiteral(" não é ") + T::StaticClassName());
    made.release();
    return record;
}
