/*
 * Keeps an in-memory table and a list of records in step, in both directions. BuildTable derives
 * the columns from a sample record, and MirrorRecord appends one row per record under a running
 * key that the record's fields carry too. A changed field finds its row by that key in
 * UpdateDataSetField; rows inserted, edited or deleted in the table reach the records through
 * OnBeforePost, OnUpdateRecord and OnBeforeDelete. Both directions share fOrigemOperacao: while it
 * is Lista those handlers return at once, so a write from the list does not come back as an edit.
 * Without a table, mirroring does nothing.
 */
#include "uObjListDto.h"

#include "DataSource.h"
#include "Field.h"
#include "MemTable.h"

#include <QLocale>

namespace
{

// Suffix of the text column that goes with an enum field: a field named Status gets Status_calc
// for its text and Status for its code.
const QString kCalc = QStringLiteral("_calc");

bool IsDateKind(TFieldType t)
{
    return t == TFieldType::Date || t == TFieldType::Time || t == TFieldType::DateTime;
}

bool IsDateColumn(const data::Field &f)
{
    return f.DataType() == data::FieldType::Date || f.DataType() == data::FieldType::Time ||
           f.DataType() == data::FieldType::DateTime;
}

// The zero of a date, time or date-time value: no date, or midnight of no day.
bool IsZeroDate(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        // Midnight counts as zero, so a time of 00:00 leaves its column empty; a date-time at
        // midnight of a valid day does not.
        return !v.toTime().isValid() || v.toTime() == QTime(0, 0);
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

data::FieldDef ColumnOf(const TBaseField &f)
{
    data::FieldDef def;
    def.Name = f.FieldName();
    switch (f.FieldType()) {
    case TFieldType::Enum:
    case TFieldType::Integer:
        def.Type = data::FieldType::Integer;
        break;
    case TFieldType::String:
        // Long texts (and texts of no limit) are shown whole as memos.
        if (f.MaxSize() >= 1000 || f.MaxSize() < 0) {
            def.Type = data::FieldType::Memo;
        } else {
            def.Type = data::FieldType::String;
            def.Size = f.MaxSize();
        }
        break;
    case TFieldType::Int64:
        def.Type = data::FieldType::LargeInt;
        break;
    case TFieldType::Currency:
        def.Type = data::FieldType::Currency;
        def.IsCurrency = false;
        // The number of decimals becomes zeros after the point: 2 gives "0.00". A negative number
        // is taken as 0.
        def.DisplayFormat = QStringLiteral("0.") + QString(qMax<int>(0, f.QtdeDecimals()), QLatin1Char('0'));
        break;
    case TFieldType::Boolean:
        def.Type = data::FieldType::Boolean;
        break;
    case TFieldType::Date:
        def.Type = data::FieldType::Date;
        break;
    case TFieldType::Time:
        def.Type = data::FieldType::Time;
        break;
    case TFieldType::DateTime:
        def.Type = data::FieldType::DateTime;
        break;
    case TFieldType::Unknown:
        def.Type = data::FieldType::Unknown;
        break;
    }
    def.Kind = f.KeyField() == TKeyField::Calculated ? data::FieldKind::Calculated : data::FieldKind::Data;
    def.DisplayLabel = f.DisplayField();
    // The wider of label and MaxSize, but at most 50: a label of 12 characters with a size of 8
    // gives 12, a size of 200 gives 50. A negative size loses to the label.
    def.DisplayWidth = qMin(50, qMax<int>(f.DisplayField().size(), f.MaxSize()));
    // A field without a label still has its column, only hidden.
    def.Visible = !f.DisplayField().isEmpty();
    return def;
}

} // namespace

// Without this guard, the Post in MirrorRecord would look like a row inserted by the grid, and
// OnBeforePost would add a second record to the list.
class TObjLstDtoMirror::ListaGuard
{
public:
    explicit ListaGuard(TObjLstDtoMirror &m) : m_mirror(m), m_before(m.fOrigemOperacao)
    {
        m.fOrigemOperacao = TOrigemOperacao::Lista;
    }
    // An inner guard finds Lista and leaves it, so the outer write stays shielded when the inner
    // one ends. The outer guard goes back to Sem, whatever other value it found.
    ~ListaGuard() { m_mirror.fOrigemOperacao = m_before == TOrigemOperacao::Lista ? m_before : TOrigemOperacao::Sem; }

private:
    TObjLstDtoMirror &m_mirror;
    TOrigemOperacao m_before;
};

// The handlers are cleared first because they call virtual methods whose overrides went with the
// derived class.
TObjLstDtoMirror::~TObjLstDtoMirror()
{
    // The list behind the handlers is gone by now.
    if (fFDM) {
        fFDM->BeforePost = nullptr;
        fFDM->BeforeDelete = nullptr;
        fFDM->OnUpdateRecord = nullptr;
        fFDM->OnCalcFields = nullptr;
    }
    // The data source was built on the table, so it goes before the table does.
    delete fDS;
    delete fFDM;
}

// The columns are the row key, then one per named field in published order, or two for an enum.
// The unique_ptr holds the table until it is complete, so an exception on the way frees it and
// fFDM stays null.
void TObjLstDtoMirror::BuildTable(std::unique_ptr<TDto> aSampleRecord)
{
    const TDto &aSample = *aSampleRecord;
    auto table = std::make_unique<data::MemTable>();
    table->setObjectName(QStringLiteral("fdm") + aSample.ClassName());
    table->BeforePost = [this](data::DataSet &ds) { OnBeforePost(ds); };
    table->BeforeDelete = [this](data::DataSet &ds) { OnBeforeDelete(ds); };
    table->OnUpdateRecord = [this](data::DataSet &ds, data::UpdateKind k, data::UpdateAction &a) {
        OnUpdateRecord(ds, k, a);
    };
    table->OnCalcFields = [this](data::DataSet &ds) {
        if (fOnCalFields)
            fOnCalFields(&ds);
    };

    // The key column ties a row to its record independently of position, since the list can be
    // sorted without the table.
    data::FieldDef key;
    key.Name = QStringLiteral("_index");
    key.Type = data::FieldType::LargeInt;
    key.Visible = false;
    table->AddField(key);

    fOnCalFields = aSample.OnCalcFields();
    for (const TDto::TPublished &p : aSample.Published()) {
        const TBaseField &f = *p.Field;
        if (f.FieldName().isEmpty())
            continue;
        if (f.FieldType() == TFieldType::Enum) {
            // The value's text, shown; then the code, hidden.
            data::FieldDef text;
            text.Name = f.FieldName() + kCalc;
            text.Type = data::FieldType::String;
            text.Size = 20;
            text.Kind = data::FieldKind::InternalCalc;
            text.DisplayLabel = f.DisplayField();
            text.DisplayWidth = qMin(50, qMax<int>(f.DisplayField().size(), f.MaxSize()));
            text.Visible = !f.DisplayField().isEmpty();
            table->AddField(text);
            data::FieldDef code = ColumnOf(f);
            code.Visible = false;
            table->AddField(code);
            continue;
        }
        table->AddField(ColumnOf(f));
    }
    table->CreateDataSet();

    fDS = new data::DataSource(table.get());
    fDS->setParent(nullptr);
    fDS->setObjectName(QStringLiteral("ds") + aSample.ClassName());
    // From here on the other methods see a table; up to this point they return early.
    fFDM = table.release();
    fIndexFieldName = QStringLiteral("_index");
    fSample = std::move(aSampleRecord);
}

// The key is set even on a field without a column name, because RemoveRow and FindByRegId read it
// from the record's first field, whichever that is. The callback holds this list's pointer, so a
// record that outlives the list must go through Unbind.
void TObjLstDtoMirror::BindField(TBaseField &aField, qint64 aRegId)
{
    aField.SetRegId(aRegId);
    if (!aField.FieldName().isEmpty())
        aField.SetOnUpdateDataSetField([this](qint64 id, const QString &name, const QVariant &value,
                                              const QString &text) { UpdateDataSetField(id, name, value, text); });
}

// The key returns to 0, which belongs to no row because the keys start at 1.
void TObjLstDtoMirror::Unbind(TDto &aRecord)
{
    for (const TDto::TPublished &p : aRecord.Published()) {
        p.Field->SetOnUpdateDataSetField(nullptr);
        p.Field->SetRegId(0);
    }
}

// The new key goes into the row and into each published field. Calculated fields are bound but not
// written, as their columns are filled by the table's OnCalcFields.
void TObjLstDtoMirror::MirrorRecord(TDto &aRecord)
{
    if (!fFDM)
        return;
    ListaGuard guard(*this);
    fFDM->Append();
    ++fRegId;
    fFDM->FieldByName(fIndexFieldName)->SetValue(QVariant(qlonglong(fRegId)));
    for (const TDto::TPublished &p : aRecord.Published()) {
        TBaseField &f = *p.Field;
        BindField(f, fRegId);
        if (f.FieldName().isEmpty() || f.KeyField() == TKeyField::Calculated)
            continue;
        data::Field *column = fFDM->FieldByName(f.FieldName());
        const QVariant value = f.GetValue();
        if (f.FieldType() == TFieldType::Enum) {
            // The code goes to the hidden column and its text to the one shown, so both must be
            // written together.
            column->SetValue(value);
            fFDM->FieldByName(f.FieldName() + kCalc)->SetValue(f.ToString());
        } else if (IsDateKind(f.FieldType())) {
            // A zero date leaves its column empty.
            if (!IsZeroDate(value))
                column->SetValue(value);
        } else {
            column->SetValue(value);
        }
    }
    fFDM->Post();
}

// Also makes the row found the current one, which the Delete or Edit that follows acts on.
bool TObjLstDtoMirror::LocateRow(qint64 aRegId)
{
    return fFDM->Locate(fIndexFieldName, QVariant(qlonglong(aRegId)));
}

void TObjLstDtoMirror::RemoveRow(const TDto &aRecord)
{
    if (!fFDM || aRecord.Fields().empty())
        return;
    RemoveRow(aRecord.Fields().front()->RegId());
}

// A key without a row, such as the 0 of an unbound record, removes nothing.
void TObjLstDtoMirror::RemoveRow(qint64 aRegId)
{
    if (!fFDM)
        return;
    ListaGuard guard(*this);
    if (LocateRow(aRegId))
        fFDM->Delete();
}

// MirrorRecord raises fRegId by one for each row, so the keys are consecutive: with fRegId at 7,
// three rows get 8, 9 and 10 and 8 is returned. The list later computes a row's key as the first
// key plus its index, so nothing else may take a key during the loop.
qint64 TObjLstDtoMirror::MirrorRows(const TDtoRows &aRows, int aCount, const std::function<TDto *()> &aMake)
{
    if (!fFDM)
        return 0;
    const qint64 first = fRegId + 1;
    for (int row = 0; row < aCount; ++row) {
        std::unique_ptr<TDto> record(aMake());
        aRows.Fill(*record, row);
        MirrorRecord(*record);
    }
    return first;
}

// Appends no row: it serves records whose row exists already, from MirrorRows or from the insert
// that the grid is posting.
void TObjLstDtoMirror::BindRecord(TDto &aRecord, qint64 aRegId)
{
    for (TBaseField *f : aRecord.Fields())
        BindField(*f, aRegId);
}

// fRegId keeps counting, so a key from before the emptying is not given to a later row.
void TObjLstDtoMirror::EmptyTable()
{
    if (!fFDM)
        return;
    ListaGuard guard(*this);
    fFDM->EmptyDataSet();
}

int TObjLstDtoMirror::TableRecNo() const
{
    if (!fFDM || fFDM->RecordCount() == 0)
        return 0;
    return fFDM->RecNo();
}

// Finds the row by key, which also moves the table's current row there, and rewrites a single
// column. A key without a row is ignored.
void TObjLstDtoMirror::UpdateDataSetField(qint64 aRegId, const QString &aFieldName, const QVariant &aValue,
                                          const QString &enumToString)
{
    if (!fFDM)
        return;
    ListaGuard guard(*this);
    if (!LocateRow(aRegId))
        return;
    data::Field *column = fFDM->FieldByName(aFieldName);
    // Calculated columns are not stored from here, although their fields are bound like the
    // others.
    if (column->Kind() == data::FieldKind::Calculated)
        return;
    fFDM->Edit();
    // Zero dates are cleared just as MirrorRecord leaves them empty, so a row looks the same
    // whether it was appended or updated.
    if (!aValue.isValid() || aValue.isNull() || (IsDateColumn(*column) && IsZeroDate(aValue)))
        column->Clear();
    else
        column->SetValue(aValue);
    // Only an enum field has this second column, so the text must be empty for the other kinds.
    if (!enumToString.isEmpty())
        fFDM->FieldByName(aFieldName + kCalc)->SetValue(enumToString);
    fFDM->Post();
}

// Copies the current row into the record, skipping the fields that MirrorRecord does not write.
// Each kind is read through the accessor for its type.
void TObjLstDtoMirror::ReadRowInto(TDto &aRecord, bool onlyChanged)
{
    for (const TDto::TPublished &p : aRecord.Published()) {
        TBaseField &f = *p.Field;
        if (f.FieldName().isEmpty() || f.KeyField() == TKeyField::Calculated)
            continue;
        const data::Field *column = fFDM->FindField(f.FieldName());
        if (!column)
            continue;
        // After an edit only the columns that differ from their old value are assigned, so the
        // record's other fields are left untouched.
        if (onlyChanged && column->OldValue() == column->Value())
            continue;
        switch (f.FieldType()) {
        case TFieldType::Enum:
        case TFieldType::Integer:
            f.SetValueBySQL(column->AsInteger());
            break;
        case TFieldType::String:
            f.SetValueBySQL(column->AsString());
            break;
        case TFieldType::Int64:
            f.SetValueBySQL(QVariant(qlonglong(column->AsLargeInt())));
            break;
        case TFieldType::Currency:
            f.SetValueBySQL(QVariant::fromValue(column->AsCurrency()));
            break;
        case TFieldType::Boolean:
            f.SetValueBySQL(column->AsBoolean());
            break;
        case TFieldType::Date:
        case TFieldType::Time:
        case TFieldType::DateTime:
            if (!column->IsNull())
                f.SetValueBySQL(column->AsDateTime());
            break;
        case TFieldType::Unknown:
            break;
        }
    }
}

// Gives a row inserted by the grid its key and its record before the row is stored. Edits of
// existing rows pass through here too but are left to OnUpdateRecord. A failed insert still uses
// up its key, which leaves a harmless gap.
void TObjLstDtoMirror::OnBeforePost(data::DataSet &ds)
{
    if (fOrigemOperacao == TOrigemOperacao::Lista || ds.State() != data::DataSetState::Insert)
        return;
    TDto *record = nullptr;
    try {
        ++fRegId;
        ds.FieldByName(fIndexFieldName)->SetValue(QVariant(qlonglong(fRegId)));
        // The record is added through the base list, which appends no row; the list's own Add
        // would mirror it into a second one.
        record = NewRecordInList();
        BindRecord(*record, fRegId);
        ReadRowInto(*record, false);
    } catch (const std::exception &) {
        // The grid's post is cancelled silently and the list is as before.
        if (record)
            DropFromList(record);
        data::Abort();
    }
}

// Handles edits only, since inserts are done in OnBeforePost and deletions in OnBeforeDelete.
// Looking the record up by key may first make it, if its row was read but not yet asked for.
void TObjLstDtoMirror::OnUpdateRecord(data::DataSet &ds, data::UpdateKind kind, data::UpdateAction &)
{
    if (fOrigemOperacao == TOrigemOperacao::Lista || kind != data::UpdateKind::Modify)
        return;
    TDto *record = FindRecordByRegId(ds.FieldByName(fIndexFieldName)->AsLargeInt());
    if (!record)
        return;
    ReadRowInto(*record, true);
    // Comes after the values are read, and runs even when no column differed.
    record->ChangeState();
}

// Drops only the record; the table goes on to delete the row itself. An exception aborts the
// deletion, so the row stays.
void TObjLstDtoMirror::OnBeforeDelete(data::DataSet &ds)
{
    if (fOrigemOperacao == TOrigemOperacao::Lista)
        return;
    try {
        TDto *record = FindRecordByRegId(ds.FieldByName(fIndexFieldName)->AsLargeInt());
        if (record)
            DropFromList(record);
    } catch (const std::exception &) {
        data::Abort();
    }
}

// Null and invalid values give an empty text, so a search for null also matches an empty string.
QString TObjLstDtoMirror::ValueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Currency is a registered type without a constant id, so it is tested ahead of the switch.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return fieldvalue::ToText(v.value<Currency>());
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses the locale's decimal sign: 1.5 becomes "1,5" where that is a comma.
        return QLocale().toString(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return fieldvalue::ToText(v.toDate());
    case QMetaType::QTime:
        return fieldvalue::ToText(v.toTime());
    case QMetaType::QDateTime:
        return fieldvalue::ToText(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

namespace
{
// Needs only operator< of the type: 2 against 5 gives -1, equal values give 0.
template <class V> int Cmp(const V &a, const V &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

// The kind is taken from the first field, so both must be the same property of two records. Two
// nulls are not settled by the first test and go on to be compared by their values.
int TObjLstDtoMirror::CompareFields(const TBaseField &a, const TBaseField &b)
{
    if (a.IsNull() != b.IsNull())
        return a.IsNull() ? -1 : 1;
    const QVariant va = a.GetValue();
    const QVariant vb = b.GetValue();
    switch (a.FieldType()) {
    case TFieldType::Enum:
    case TFieldType::Integer:
    case TFieldType::Int64:
        return Cmp(va.toLongLong(), vb.toLongLong());
    case TFieldType::Currency:
        return Cmp(va.value<Currency>(), vb.value<Currency>());
    case TFieldType::Boolean:
        return Cmp(va.toBool(), vb.toBool());
    case TFieldType::Date:
        // An invalid date takes the smallest number and so sorts ahead of every valid one.
        return Cmp(va.toDate().isValid() ? va.toDate().toJulianDay() : std::numeric_limits<qint64>::min(),
                   vb.toDate().isValid() ? vb.toDate().toJulianDay() : std::numeric_limits<qint64>::min());
    case TFieldType::Time:
        // An invalid time counts as 0 milliseconds and ties with midnight.
        return Cmp(va.toTime().msecsSinceStartOfDay(), vb.toTime().msecsSinceStartOfDay());
    case TFieldType::DateTime:
        return Cmp(va.toDateTime().isValid() ? va.toDateTime().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                   vb.toDateTime().isValid() ? vb.toDateTime().toMSecsSinceEpoch()
                                             : std::numeric_limits<qint64>::min());
    case TFieldType::String:
    case TFieldType::Unknown:
        break;
    }
    // Case matters here: "Z" comes before "a".
    return QString::compare(va.toString(), vb.toString(), Qt::CaseSensitive);
}
