/*
 * Turns rows of a result set into records by handing cell values to field objects. Check comes
 * first: it stores which column feeds each field position and tries the doubtful values on a
 * scratch record. Fill then reuses that mapping on a record of the same class. Both convert
 * through Read, so a value meets the same conversion in the test and in the final record.
 */
#include "uDtoRows.h"

void TDtoRows::Check(TDto &aScratch, QString &aField)
{
    fGood = 0;
    if (fRows.IsEmpty())
        return;
    const std::vector<TBaseField *> &fields = aScratch.Fields();
    fColumns.assign(fields.size(), -1);
    std::vector<size_t> checked;
    for (size_t i = 0; i < fields.size(); ++i) {
        const TBaseField &f = *fields[i];
        if (f.FieldName().isEmpty() || f.KeyField() == TKeyField::Unknown || f.KeyField() == TKeyField::Calculated)
            continue;
        const int column = fRows.ColumnIndex(f.FieldName());
        // A joined table's column is read only when the query brings it.
        if (column < 0 && f.KeyField() != TKeyField::ForeignField) {
            aField = f.FieldName();
            throw EDtoError(QStringLiteral("Campo '%1' não encontrado").arg(f.FieldName()));
        }
        // Stored even when the column cannot fail, because Fill reads it too; the checked list
        // holds just the columns worth testing.
        fColumns[i] = column;
        if (column >= 0 && CanFail(f, column))
            checked.push_back(i);
    }
    // The count rises once a row's checked fields have passed, so a failure in the third row
    // leaves it at 2.
    for (; fGood < fRows.Count(); ++fGood)
        for (const size_t i : checked) {
            if (Sure(*fields[i], fGood, fColumns[i]))
                continue;
            try {
                Read(*fields[i], fGood, fColumns[i]);
            } catch (...) {
                aField = fields[i]->FieldName();
                throw;
            }
        }
}

bool TDtoRows::CanFail(const TBaseField &aField, int aColumn) const
{
    // The kind belongs to the column, so this is decided once per read instead of once per cell.
    const data::ValueKind kind = fRows.Kind(aColumn);
    switch (aField.FieldType()) {
    case TFieldType::String:
    case TFieldType::Boolean:
        // Any text is a text, and any text is true or false.
        return false;
    case TFieldType::Int64:
        return kind != data::ValueKind::Signed;
    case TFieldType::Date:
    case TFieldType::DateTime:
        return kind != data::ValueKind::Date && kind != data::ValueKind::DateTime;
    case TFieldType::Time:
        return kind != data::ValueKind::Time && kind != data::ValueKind::DateTime;
    default:
        return true;
    }
}

namespace
{

// "-", then 1 to aWhole digits, then "." and one digit or more (or nothing).
bool PlainDecimal(const data::Cell &c, int aWhole)
{
    const char *p = c.Data;
    const char *const end = p + c.Length;
    if (p < end && *p == '-')
        ++p;
    const char *const whole = p;
    while (p < end && unsigned(*p - '0') <= 9)
        ++p;
    // Leading zeros count towards the limit, and "12." or ".5" is refused as well. A false here is
    // no error: the cell just goes through the real conversion.
    if (p == whole || p - whole > aWhole)
        return false;
    if (p == end)
        return true;
    if (*p != '.' || ++p == end)
        return false;
    while (p < end && unsigned(*p - '0') <= 9)
        ++p;
    return p == end;
}

} // namespace

bool TDtoRows::Sure(const TBaseField &aField, int aRow, int aColumn) const
{
    const data::Cell c = fRows.At(aRow, aColumn);
    if (c.IsNull())
        return true;
    const data::ValueKind kind = fRows.Kind(aColumn);
    switch (aField.FieldType()) {
    case TFieldType::Enum:
    case TFieldType::Integer:
        // Nine digits, and a sign, always fit in 32 bits.
        return (kind == data::ValueKind::Signed || kind == data::ValueKind::Unsigned) &&
               c.Length <= (c.Data[0] == '-' ? 10 : 9);
    // 99999999999999 in ten-thousandths stays below 10^18, while a signed 64-bit integer reaches
    // about 9.22 × 10^18.
    case TFieldType::Currency:
        // Fourteen whole digits always fit the four-decimal fixed point.
        return kind == data::ValueKind::Text && PlainDecimal(c, 14);
    default:
        return false;
    }
}

void TDtoRows::Read(TBaseField &aField, int aRow, int aColumn) const
{
    const QVariant v = fRows.Value(aRow, aColumn);
    if (!v.isValid() || v.isNull())
        return;
    switch (aField.FieldType()) {
    case TFieldType::String:
    case TFieldType::Boolean:
        // Raw bytes are decoded as UTF-8 before the field sees them.
        aField.SetValueBySQL(v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                        : v.toString());
        break;
    default:
        aField.SetValueBySQL(v);
        break;
    }
}

void TDtoRows::Fill(TDto &aRecord, int aRow) const
{
    const std::vector<TBaseField *> &fields = aRecord.Fields();
    // Position i means the same field here as on the scratch record. The second bound covers a map
    // that is still empty.
    for (size_t i = 0; i < fields.size() && i < fColumns.size(); ++i)
        if (fColumns[i] >= 0)
            Read(*fields[i], aRow, fColumns[i]);
    // Must follow the reads, so that the loaded values become the old and recorded ones.
    aRecord.MarkStored();
}
