// Field objects of the record classes: one per column, with its name, kind,
// key role and four values (current, before the last change, as last read from
// or written to the database, and the default).
#pragma once

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QMetaEnum>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

class TDto;

enum class TKeyField { Unknown, AutoInc, PrimaryKey, Normal, ForeignField, Calculated };
enum class TFieldType { Unknown, Enum, String, Integer, Int64, Currency, Boolean, Date, Time, DateTime };
enum class TOrigemOperacao { Sem, Lista, DataSet };

// Told by a field object after its value changed and when it became null.
using TUpdateDataSetField =
    std::function<void(qint64 aRegId, const QString &aFieldName, const QVariant &aValue, const QString &enumToString)>;

// Errors of the record objects, after the kinds the callers tell apart.
class EDtoError : public std::runtime_error
{
public:
    explicit EDtoError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};
class EDtoConvertError : public EDtoError
{
    using EDtoError::EDtoError;
};
class EDtoInvalidCast : public EDtoError
{
    using EDtoError::EDtoError;
};
class EDtoNotImplemented : public EDtoError
{
    using EDtoError::EDtoError;
};

// What a column is, apart from its values: shared by every record of a class,
// so that a list of thousands of records keeps one copy of it per column.
struct TFieldInfo {
    QString FieldName;
    QString DisplayField;
    qint32 MaxSize = 0;
    qint16 QtdeDecimals = 0;
    TKeyField KeyField = TKeyField::Unknown;
    TFieldType FieldType = TFieldType::Unknown;
};

class TBaseField
{
public:
    explicit TBaseField(TDto *aParent);
    virtual ~TBaseField();

    TDto *Parent() const { return fParent; }
    QString FieldName() const { return fInfo->FieldName; }
    QString DisplayField() const { return fInfo->DisplayField; }
    bool IsNull() const { return fIsNull; }
    qint16 QtdeDecimals() const { return fInfo->QtdeDecimals; }
    TKeyField KeyField() const { return fInfo->KeyField; }
    TFieldType FieldType() const { return fInfo->FieldType; }
    qint32 MaxSize() const { return fInfo->MaxSize; }
    qint64 RegId() const { return fBinding ? fBinding->RegId : 0; }
    void SetRegId(qint64 aRegId);
    const TUpdateDataSetField &OnUpdateDataSetField() const;
    void SetOnUpdateDataSetField(TUpdateDataSetField aCallback);

    virtual QVariant GetValue() const = 0;
    virtual QVariant GetOldValue() const = 0;
    virtual QVariant GetRecordedValue() const = 0;
    virtual QVariant GetDefaultValue() const = 0;
    // SQL literal of the current and of the recorded value; NULL when that value is null.
    virtual QString GetValueToSQL() const = 0;
    virtual QString GetRecordedValueToSQL() const = 0;
    virtual QString ToString() const = 0;
    virtual QString ToKey() const = 0;
    virtual void ClearValue() = 0;
    virtual void SetIsNull() = 0;
    virtual void SetNotNull() = 0;
    virtual void SetIsNew() = 0;
    virtual void SetValueBySQL(const QVariant &aValue) = 0;

    // The value as stored in the database now: old and recorded value become the
    // current one (after a load, insert or update).
    virtual void MarkRecorded() = 0;
    // Whether the recorded value was NULL; an update writes a column only when
    // its current SQL form differs from the recorded one.
    bool RecordedIsNull() const { return fRecordedIsNull; }

protected:
    TBaseField(const TBaseField &other);
    bool ParentExcluded() const;
    void ParentChangeState() const;
    // Sets the column's description (one shared copy per distinct description).
    void Describe(const TFieldInfo &aInfo);
    bool Listened() const { return fBinding && fBinding->UpdateDataSetField; }
    void TellChange(const QVariant &aValue, const QString &enumToString) const
    {
        if (Listened())
            fBinding->UpdateDataSetField(fBinding->RegId, fInfo->FieldName, aValue, enumToString);
    }

    TDto *fParent = nullptr;
    const TFieldInfo *fInfo;
    // The row key and the change callback of a mirrored record; only mirrored
    // records have them, so the others pay a pointer for both.
    struct TBinding {
        qint64 RegId = 0;
        TUpdateDataSetField UpdateDataSetField;
    };
    std::unique_ptr<TBinding> fBinding;
    bool fIsNull = true;
    bool fRecordedIsNull = true;
};

// Conversions of each value type: variant, SQL literal, display text, and the
// conversion of a value read from a query or a JSON text.
namespace fieldvalue
{

QVariant ToVariant(const QString &v);
QVariant ToVariant(qint32 v);
QVariant ToVariant(qint64 v);
QVariant ToVariant(const Currency &v);
QVariant ToVariant(bool v);
QVariant ToVariant(const QDate &v);
QVariant ToVariant(const QTime &v);
QVariant ToVariant(const QDateTime &v);

QString ToSQL(const QString &v);
QString ToSQL(qint32 v);
QString ToSQL(qint64 v);
QString ToSQL(const Currency &v);
QString ToSQL(bool v);
QString ToSQL(const QDate &v);
QString ToSQL(const QTime &v);
QString ToSQL(const QDateTime &v);

QString ToText(const QString &v);
QString ToText(qint32 v);
QString ToText(qint64 v);
QString ToText(const Currency &v);
QString ToText(bool v);
QString ToText(const QDate &v);
QString ToText(const QTime &v);
QString ToText(const QDateTime &v);

void FromVariant(const QVariant &in, QString &out);
void FromVariant(const QVariant &in, qint32 &out);
void FromVariant(const QVariant &in, qint64 &out);
void FromVariant(const QVariant &in, Currency &out);
void FromVariant(const QVariant &in, bool &out);
void FromVariant(const QVariant &in, QDate &out);
void FromVariant(const QVariant &in, QTime &out);
void FromVariant(const QVariant &in, QDateTime &out);

// The empty value of each type: the empty text, 0, false, no date.
template <class T> T Empty()
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(0);
    else if constexpr (std::is_same_v<T, QTime>)
        return QTime(0, 0);
    else
        return T{};
}

// Enumerations are registered with Q_ENUM/Q_ENUM_NS, which gives their names.
template <class T> QVariant ToVariant(T v) requires std::is_enum_v<T>
{
    return QVariant(static_cast<int>(v));
}
template <class T> QString ToSQL(T v) requires std::is_enum_v<T>
{
    return QString::number(static_cast<int>(v));
}
template <class T> QString ToText(T v) requires std::is_enum_v<T>
{
    return QString::fromLatin1(QMetaEnum::fromType<T>().valueToKey(static_cast<int>(v)));
}
[[noreturn]] void EnumNotNumeric();
template <class T> void FromVariant(const QVariant &in, T &out) requires std::is_enum_v<T>
{
    bool ok = false;
    const int id = in.metaType().id();
    const bool numeric = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong ||
                         id == QMetaType::ULongLong || id == QMetaType::Double || id == QMetaType::Short ||
                         id == QMetaType::UShort || id == QMetaType::Float || id == QMetaType::Long ||
                         id == QMetaType::ULong;
    const int n = numeric ? in.toInt(&ok) : 0;
    if (!numeric || !ok)
        EnumNotNumeric();
    out = static_cast<T>(n);
}

template <class T> constexpr TFieldType TypeOf()
{
    if constexpr (std::is_enum_v<T>)
        return TFieldType::Enum;
    else if constexpr (std::is_same_v<T, QString>)
        return TFieldType::String;
    else if constexpr (std::is_same_v<T, qint32>)
        return TFieldType::Integer;
    else if constexpr (std::is_same_v<T, qint64>)
        return TFieldType::Int64;
    else if constexpr (std::is_same_v<T, Currency>)
        return TFieldType::Currency;
    else if constexpr (std::is_same_v<T, bool>)
        return TFieldType::Boolean;
    else if constexpr (std::is_same_v<T, QDate>)
        return TFieldType::Date;
    else if constexpr (std::is_same_v<T, QTime>)
        return TFieldType::Time;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return TFieldType::DateTime;
    else
        return TFieldType::Unknown;
}

// The amount rounded to the given decimals by ABNT NBR 5891.
Currency RoundABNT(const Currency &v, int decimals);

} // namespace fieldvalue

template <class T> class TCustomField : public TBaseField
{
public:
    TCustomField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, const T &aDefaultValueField,
                 TKeyField aKeyField)
        : TCustomField(aParent, aFieldName, aDisplayName, aDefaultValueField, aKeyField, 0, 0)
    {
    }

    const T &Value() const { return fValue; }
    const T &OldValue() const { return fOldValue; }
    const T &RecordedValue() const { return fRecordedValue; }
    const T &DefaultValue() const { return fDefaultValue; }

    // A change of the field: ignored when it holds the value already (and is not
    // null) or when its record was deleted; otherwise stored, told to the
    // mirror and moves the record's state on.
    virtual void SetValue(const T &aValue)
    {
        if (!fIsNull && aValue == fValue)
            return;
        if (ParentExcluded())
            return;
        fOldValue = fValue;
        fValue = Fit(aValue);
        fIsNull = false;
        if (Listened())
            TellChange(GetValue(), FieldType() == TFieldType::Enum ? ToString() : QString());
        ParentChangeState();
    }

    void SetRecordedValue(const T &aValue)
    {
        SetValue(aValue);
        fOldValue = fValue;
        fRecordedValue = fValue;
        fRecordedIsNull = fIsNull;
    }

    QVariant GetValue() const override { return fieldvalue::ToVariant(fValue); }
    QVariant GetOldValue() const override { return fieldvalue::ToVariant(fOldValue); }
    QVariant GetRecordedValue() const override { return fieldvalue::ToVariant(fRecordedValue); }
    QVariant GetDefaultValue() const override { return fieldvalue::ToVariant(fDefaultValue); }
    QString GetValueToSQL() const override { return fIsNull ? QStringLiteral("NULL") : fieldvalue::ToSQL(fValue); }
    QString GetRecordedValueToSQL() const override
    {
        return fRecordedIsNull ? QStringLiteral("NULL") : fieldvalue::ToSQL(fRecordedValue);
    }
    QString ToString() const override { return fieldvalue::ToText(fValue); }
    QString ToKey() const override { return QLatin1Char('[') + ToString() + QLatin1String("] "); }

    void ClearValue() override
    {
        fIsNull = false;
        fOldValue = fValue;
        fValue = fDefaultValue;
    }
    void SetIsNull() override
    {
        fOldValue = fValue;
        fValue = fDefaultValue;
        TellChange(QVariant(), QString());
        fIsNull = true;
    }
    void SetNotNull() override { fIsNull = false; }
    void SetIsNew() override
    {
        fValue = fieldvalue::Empty<T>();
        fOldValue = fValue;
        fRecordedValue = fValue;
        fIsNull = true;
    }
    // A value read from a query or a JSON text: converted, not cut or rounded,
    // no change told to anyone.
    void SetValueBySQL(const QVariant &aValue) override
    {
        T v = fieldvalue::Empty<T>();
        fieldvalue::FromVariant(aValue, v);
        fValue = v;
        fIsNull = false;
    }
    void MarkRecorded() override
    {
        fOldValue = fValue;
        fRecordedValue = fValue;
        fRecordedIsNull = fIsNull;
    }

protected:
    // For the typed classes, which fix the maximum size and the decimals.
    TCustomField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, const T &aDefaultValueField,
                 TKeyField aKeyField, qint32 aMaxSize, qint16 aQtdeDecimals)
        : TBaseField(aParent)
    {
        fIsNull = aKeyField != TKeyField::AutoInc;
        Describe({aFieldName, aDisplayName, aMaxSize, aQtdeDecimals, aKeyField, fieldvalue::TypeOf<T>()});
        fDefaultValue = aDefaultValueField;
        fValue = aDefaultValueField;
    }
    TCustomField(const TCustomField &) = default;

    T Fit(const T &aValue) const
    {
        if constexpr (std::is_same_v<T, QString>)
            return MaxSize() > 0 ? aValue.left(MaxSize()) : aValue;
        else if constexpr (std::is_same_v<T, Currency>)
            return fieldvalue::RoundABNT(aValue, QtdeDecimals());
        else
            return aValue;
    }

    T fValue = fieldvalue::Empty<T>();
    T fOldValue = fieldvalue::Empty<T>();
    T fRecordedValue = fieldvalue::Empty<T>();
    T fDefaultValue = fieldvalue::Empty<T>();
};

class TStringField : public TCustomField<QString>
{
public:
    TStringField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, qint32 aMaxSize,
                 const QString &aDefaultValueField, TKeyField aKeyField);
    TStringField *Clone() const { return new TStringField(*this); }

protected:
    TStringField(const TStringField &) = default;
};

class TIntegerField : public TCustomField<qint32>
{
public:
    TIntegerField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, qint32 aDefaultValueField,
                  TKeyField aKeyField);
    TIntegerField *Clone() const { return new TIntegerField(*this); }

protected:
    TIntegerField(const TIntegerField &) = default;
};

class TCurrencyField : public TCustomField<Currency>
{
public:
    // A currency amount cannot be a key given by the program.
    TCurrencyField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, qint16 aQtdeDecimals,
                   const Currency &aDefaultValueField, TKeyField aKeyField);
    TCurrencyField *Clone() const { return new TCurrencyField(*this); }

protected:
    TCurrencyField(const TCurrencyField &) = default;
};

class TBooleanField : public TCustomField<bool>
{
public:
    TBooleanField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, bool aDefaultValueField,
                  TKeyField aKeyField);
    TBooleanField *Clone() const { return new TBooleanField(*this); }

protected:
    TBooleanField(const TBooleanField &) = default;
};

class TDateField : public TCustomField<QDate>
{
public:
    TDateField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, const QDate &aDefaultValueField,
               TKeyField aKeyField);
    TDateField *Clone() const { return new TDateField(*this); }

protected:
    TDateField(const TDateField &) = default;
};
