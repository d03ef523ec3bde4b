// A column of a dataset: its description (name, label, size, flags) and typed
// access to the value it holds in the dataset's current record.
#pragma once

#include "Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data
{

class DataSet;

enum class FieldType {
    Unknown,
    String,   // text up to Size characters
    Memo,     // long text
    Integer,  // 32-bit
    LargeInt, // 64-bit
    Float,
    Bcd,      // exact decimal (DECIMAL columns); AsCurrency reads it without loss
    Currency, // money, four decimals
    Boolean,
    Date,
    Time,
    DateTime,
    Blob
};

// A number of any kind: shown right-aligned, formatted with the field's mask.
constexpr bool IsNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Bcd || type == FieldType::Currency;
}

enum class FieldKind {
    Data,        // stored in the record (a column of the result, or of the table)
    Calculated,  // computed by OnCalcFields, never stored
    InternalCalc // computed by the program but kept in the record (in-memory tables)
};

// Everything that describes a field; persistent fields are declared with it
// before the dataset opens.
struct FieldDef {
    FieldDef() = default;
    FieldDef(const QString &name, FieldType type = FieldType::String, int size = 0, FieldKind kind = FieldKind::Data)
        : Name(name), Type(type), Size(size), Kind(kind)
    {
    }

    QString Name;
    FieldType Type = FieldType::String;
    int Size = 0; // characters for texts, 0: default (20)
    FieldKind Kind = FieldKind::Data;
    QString DisplayLabel; // empty: the name
    int DisplayWidth = 0; // 0: from the size
    bool Visible = true;
    bool Required = false;
    bool ReadOnly = false;
    QString EditMask;
    QString DisplayFormat;
    bool IsCurrency = false; // shown as a money amount
    int Precision = 0;       // decimals of Bcd and Float columns
};

class Field
{
public:
    Field(DataSet *owner, const FieldDef &def);

    DataSet *Owner() const { return m_owner; }
    // Position in the dataset's field list, from 0.
    int Index() const { return m_index; }

    const QString &FieldName() const { return m_def.Name; }
    // Component name: the dataset's name followed by the field name.
    QString Name() const;
    FieldType DataType() const { return m_def.Type; }
    FieldKind Kind() const { return m_def.Kind; }
    bool Calculated() const { return m_def.Kind != FieldKind::Data; }
    int Size() const { return m_def.Size; }
    void SetSize(int size) { m_def.Size = size; }
    int Precision() const { return m_def.Precision; }

    QString DisplayLabel() const { return m_def.DisplayLabel.isEmpty() ? m_def.Name : m_def.DisplayLabel; }
    void SetDisplayLabel(const QString &label) { m_def.DisplayLabel = label; }
    // Characters shown; defaults to the size (texts) or a width fitting the type.
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_def.DisplayWidth = width; }
    bool Visible() const { return m_def.Visible; }
    void SetVisible(bool visible) { m_def.Visible = visible; }
    bool Required() const { return m_def.Required; }
    void SetRequired(bool required) { m_def.Required = required; }
    bool ReadOnly() const { return m_def.ReadOnly || m_def.Kind == FieldKind::Calculated; }
    void SetReadOnly(bool readOnly) { m_def.ReadOnly = readOnly; }
    const QString &EditMask() const { return m_def.EditMask; }
    void SetEditMask(const QString &mask) { m_def.EditMask = mask; }
    const QString &DisplayFormat() const { return m_def.DisplayFormat; }
    void SetDisplayFormat(const QString &format) { m_def.DisplayFormat = format; }
    bool IsCurrency() const { return m_def.IsCurrency; }
    void SetCurrency(bool on) { m_def.IsCurrency = on; }

    // Where the column comes from (empty for expressions and calculated fields).
    const QString &OriginTable() const { return m_originTable; }
    const QString &OriginColumn() const { return m_originColumn; }
    void SetOrigin(const QString &table, const QString &column);
    // Part of the key that identifies a row of the base table in updates.
    bool InKey() const { return m_inKey; }
    void SetInKey(bool on) { m_inKey = on; }
    // An AUTO_INCREMENT column; ServerGenerates() false means the program hands
    // the value out (and a new record shows a temporary negative number).
    bool AutoIncrement() const { return m_autoInc; }
    void SetAutoIncrement(bool on) { m_autoInc = on; }
    bool ServerGenerates() const { return m_serverGenerates; }
    void SetServerGenerates(bool on) { m_serverGenerates = on; }
    // Marked as generated automatically (filled by the program before a post).
    bool AutoGenerateValue() const { return m_autoGenerate; }
    void SetAutoGenerateValue(bool on) { m_autoGenerate = on; }
    // Written by the dataset's posts (a data column of the base table).
    bool Updatable() const { return m_updatable; }
    void SetUpdatable(bool on) { m_updatable = on; }

    // The value in the current record (an invalid QVariant for NULL).
    QVariant Value() const;
    void SetValue(const QVariant &value);
    // The value before the current edit began (the stored value in browse).
    QVariant OldValue() const;
    bool IsNull() const { return !Value().isValid(); }
    void Clear() { SetValue(QVariant()); }
    // True when the current edit assigned this field.
    bool Modified() const;

    QString AsString() const;
    void SetAsString(const QString &text); // dates read as dd/MM/yyyy or yyyy-MM-dd
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value) { SetValue(QVariant::fromValue(value)); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }
    QByteArray AsBytes() const;
    // What a grid shows: the display format applied, dates as dd/MM/yyyy.
    QString DisplayText() const;
    // What a grid would show for the value (one of the field's type).
    QString DisplayTextOf(const QVariant &value) const;

    // Converts a value to this field's type; throws DataError when it cannot
    // ("'x' is not a valid date", "'x' is not a valid integer value").
    QVariant Coerce(const QVariant &value) const;

    const FieldDef &Def() const { return m_def; }

private:
    // The readings of a value that the As* functions give of the current one.
    QString TextOf(const QVariant &value) const;
    double NumberOf(const QVariant &value) const;
    Currency AmountOf(const QVariant &value) const;
    QDateTime DateTimeOf(const QVariant &value) const;

    friend class DataSet;
    friend class Query;
    DataSet *m_owner;
    FieldDef m_def;
    int m_index = -1;
    int m_column = -1; // storage column, -1 for calculated fields
    QString m_originTable, m_originColumn;
    bool m_inKey = false, m_autoInc = false, m_serverGenerates = false;
    bool m_autoGenerate = false, m_updatable = false;
    bool m_persistent = true;   // declared by the program, kept across close
    bool m_metaApplied = false; // flags and size read once from the metadata
    bool m_keyApplied = false;  // key flag read from an open that named the column's table
};

// Text of a value as stored and as written into SQL: numbers with a point,
// dates yyyy-MM-dd, date-times yyyy-MM-dd HH:mm:ss, booleans 1/0.
QByteArray CanonicalText(FieldType type, const QVariant &value);
// The value of a stored text for a field type (NULL when bytes is null).
QVariant FromCanonical(FieldType type, const char *bytes, int length);

} // namespace data
