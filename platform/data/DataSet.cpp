/*
 * Holds a table of rows in memory with a cursor and one edit buffer, and keeps attached data
 * sources told of what changes. Field reads pick between a row under access, the buffer and the
 * current stored row; assignments go to the buffer, and only a successful Post carries them to the
 * store. Calculated values are worked out on demand and cached by row id, not by position. Moving
 * the cursor or closing first settles a pending edit: it is posted, dropped or refused. Posts and
 * deletes are also logged, so that UndoPosts can put the rows in memory back.
 */
#include "DataSet.h"
#include "DataSource.h"

#include <QCollator>
#include <QLocale>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStringEncoder>
#include <algorithm>
#include <numeric>

namespace data
{

// RunWrite passes an AbortError on without asking OnPostError or OnDeleteError, so a handler that
// calls this stops the write with no further question.
void Abort()
{
    throw AbortError();
}

EditingDataSetError::EditingDataSetError() : DataError(Texto())
{
}

QString EditingDataSetError::Texto()
{
    return QStringLiteral("Outra janela está editando este registro. Salve ou cancele a edição nela antes.");
}

namespace
{
const QObject *g_acting = nullptr; // the GUI thread's: no other moves datasets
} // namespace

// Scopes nest: each keeps the window that was acting before it and its destructor puts that one
// back, so they must end in the reverse order of their creation.
ActingFor::ActingFor(const QObject *aWindow) : m_previous(g_acting)
{
    g_acting = aWindow;
}

ActingFor::~ActingFor()
{
    g_acting = m_previous;
}

const QObject *ActingFor::Window()
{
    return g_acting;
}

namespace
{

void Call(const DataSet::Handler &h, DataSet &ds)
{
    if (h)
        h(ds);
}

// Sorting without case and Locate with CaseInsensitive both fold through here, so the two agree on
// accented letters.
QString Upper(const QString &s)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(s);
}

// Negative, zero or positive, as a comes before, with or after b. A null sorts before any value:
// for a valid a and a null b the result is 1 - 0 = 1, and two nulls are equal.
int CompareValues(const QVariant &a, const QVariant &b, FieldType t, bool nocase)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        // Compared rather than subtracted, since the difference of two 64-bit values can overflow
        // and would not fit the int result.
        return x < y ? -1 : x > y;
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y;
    }
    case FieldType::Bcd:
    case FieldType::Currency: {
        // The raw counts of ten-thousandths are compared, so no rounding through double can make
        // two different amounts equal.
        const qint64 x = a.value<Currency>().Raw(), y = b.value<Currency>().Raw();
        return x < y ? -1 : x > y;
    }
    case FieldType::Boolean:
        return int(a.toBool()) - int(b.toBool());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // Bytes are compared here, so the order is right only while the canonical text of a date
        // or time sorts in time order.
        const QByteArray x = CanonicalText(t, a), y = CanonicalText(t, b);
        return x < y ? -1 : x > y;
    }
    default:
        // Texts sort as the operator reads them (accents and case second).
        static const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // With both sides folded, "ana" and "ANA" compare equal, and the stable sort in SortRows
        // then leaves them in the order they had.
        if (nocase)
            return collator.compare(Upper(a.toString()), Upper(b.toString()));
        return collator.compare(a.toString(), b.toString());
    }
}

} // namespace

DataSet::DataSet(QObject *parent) : QObject(parent)
{
}

// Sources can outlive the dataset; clearing their pointer keeps them from reaching a destroyed
// object. No signal is sent.
DataSet::~DataSet()
{
    for (DataSource *s : std::as_const(m_sources))
        if (s)
            s->m_dataSet = nullptr;
}

// --- fields ------------------------------------------------------------------

Field *DataSet::AddField(const FieldDef &def)
{
    // The buffer, the assigned flags and the cached calculated rows are addressed by field
    // position, so the list must not change while rows are open.
    if (Active())
        throw DataError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    // The search ignores case, so "Nome" and "NOME" count as the same field.
    if (FindField(def.Name))
        throw DataError(QStringLiteral("%1: Duplicate field name '%2'").arg(Name(), def.Name));
    m_fields.push_back(std::make_unique<Field>(this, def));
    SetFieldIndexes();
    return m_fields.back().get();
}

// The field is marked as not persistent, so ResetClosed removes it again (or hands it to the kept
// rows) when the dataset closes.
Field *DataSet::AddDefaultField(const FieldDef &def)
{
    m_fields.push_back(std::make_unique<Field>(this, def));
    m_fields.back()->m_persistent = false;
    SetFieldIndexes();
    return m_fields.back().get();
}

// The dataset owns its fields: pointers taken from it earlier are dead after this.
void DataSet::ClearFields()
{
    if (Active())
        throw DataError(QStringLiteral("%1: Cannot perform this operation on an open dataset").arg(Name()));
    m_fields.clear();
}

// Must follow every change to the field list: the index set here is the position used in m_buffer,
// m_assigned and the cached calculated rows. m_hasCalc lets RecalcBuffer return at once when there
// is nothing to calculate.
void DataSet::SetFieldIndexes()
{
    m_hasCalc = false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->m_index = int(i);
        if (m_fields[i]->Kind() == FieldKind::Calculated)
            m_hasCalc = true;
    }
}

// Gives null for an unknown name, where FieldByName throws. Case is ignored.
Field *DataSet::FindField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field *DataSet::FieldByName(const QString &name) const
{
    Field *f = FindField(name);
    if (!f)
        throw DataError(QStringLiteral("%1: Field '%2' not found").arg(Name(), name));
    return f;
}

// --- values ------------------------------------------------------------------

QVariant DataSet::StoredValue(int row, const Field *f) const
{
    // A negative column marks a field with no cell in the store; it reads as null, as does a row
    // out of range.
    if (f->m_column < 0 || row < 0 || row >= m_store.Count())
        return {};
    const Cell c = m_store.At(row, f->m_column);
    return FromCanonical(f->DataType(), c.Data, c.Length);
}

// The first read of any calculated field in a row computes them all; later reads come from the
// cache. As the key is the row id, sorting the rows or removing another one leaves the entry
// valid.
QVariant DataSet::CalcValue(int row, const Field *f) const
{
    if (row < 0 || row >= m_store.Count())
        return {};
    const quint32 id = m_store.Id(row);
    auto it = m_calc.find(id);
    if (it == m_calc.end()) {
        ComputeCalc(row);
        // The iterator from before still marks "not found", so the entry ComputeCalc has made is
        // looked up afresh.
        it = m_calc.find(id);
        if (it == m_calc.end())
            return {};
    }
    return it->at(size_t(f->Index()));
}

// The entry is filled with nulls before the handler runs, so a calculated field the handler never
// sets reads as null, and without a handler the nulls themselves are cached.
void DataSet::ComputeCalc(int row) const
{
    auto &values = m_calc[m_store.Id(row)];
    values.assign(m_fields.size(), QVariant());
    if (!OnCalcFields || m_inCalc)
        return;
    // While these hold, field reads in the handler come from this row and assignments go to its
    // cache entry. Both are put back even if the handler throws; otherwise later reads would stay
    // on this row instead of the current one.
    QScopedValueRollback<int> r1(m_accessRow, row);
    QScopedValueRollback<bool> r2(m_inCalc, true);
    OnCalcFields(const_cast<DataSet &>(*this));
}

// The order of the tests matters. A row under access wins over the buffer, so a grid painting row
// 5 while row 2 is being edited gets the stored row 5. Then comes the pending edit, and last the
// current stored row.
QVariant DataSet::FieldValue(const Field *f) const
{
    if (m_accessRow >= 0) {
        if (f->Kind() == FieldKind::Calculated) {
            const auto it = m_calc.find(m_store.Id(m_accessRow));
            // Inside OnCalcFields a calculated field reads what the handler has set so far,
            // without starting another calculation.
            if (m_inCalc)
                return it == m_calc.end() ? QVariant() : it->at(size_t(f->Index()));
            return CalcValue(m_accessRow, f);
        }
        return StoredValue(m_accessRow, f);
    }
    if (Editing())
        return m_buffer[size_t(f->Index())];
    if (m_state == DataSetState::Inactive || m_cur < 0)
        return {};
    if (f->Kind() == FieldKind::Calculated)
        return CalcValue(m_cur, f);
    return StoredValue(m_cur, f);
}

// The value as stored, whatever the buffer holds; a record being inserted has none.
QVariant DataSet::FieldOldValue(const Field *f) const
{
    if (m_state == DataSetState::Insert)
        return {};
    if (m_accessRow >= 0)
        return StoredValue(m_accessRow, f);
    if (m_cur < 0)
        return {};
    if (f->Kind() == FieldKind::Calculated)
        return CalcValue(m_cur, f);
    return StoredValue(m_cur, f);
}

// Tells whether the field was assigned, not whether its value differs: setting the same value
// again counts. The flags outlive a post, hence the test for a pending edit first.
bool DataSet::FieldModified(const Field *f) const
{
    return Editing() && m_assigned[size_t(f->Index())];
}

bool DataSet::Modified() const
{
    return Editing() && std::find(m_assigned.begin(), m_assigned.end(), true) != m_assigned.end();
}

// Close uses this to refuse when changes would be lost. An edit that was begun but never assigned
// to passes.
void DataSet::CheckNotModified()
{
    if (!Editing())
        return;
    if (!Modified()) {
        // What is typed reaches the field only when its control is left.
        try {
            for (DataSource *s : std::as_const(m_sources))
                if (s && s->Enabled())
                    Q_EMIT s->UpdateData();
        } catch (const std::exception &) {
            throw EditingDataSetError(); // a value its field refuses was typed all the same
        }
    }
    // Tested again because the controls asked above may just have assigned their text through
    // SetFieldValue.
    if (Modified())
        throw EditingDataSetError();
}

// An assignment has three possible targets: the row's cache entry while a stored row is
// calculated, the buffer while the pending record is calculated, and otherwise the buffer as a
// real change. The value is coerced first, so one the field refuses changes nothing.
void DataSet::SetFieldValue(Field *f, const QVariant &value)
{
    const QVariant v = f->Coerce(value);
    if (m_inCalc) {
        if (f->Kind() != FieldKind::Calculated)
            throw DataError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
        m_calc[m_store.Id(m_accessRow)][size_t(f->Index())] = v;
        return;
    }
    // Calculated results go in with no flag and no signal; otherwise recalculating would mark an
    // untouched record as modified.
    if (m_inCalcBuffer) {
        if (f->Kind() == FieldKind::Calculated)
            m_buffer[size_t(f->Index())] = v;
        return;
    }
    CheckActive();
    if (!Editing())
        throw DataError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
    if (f->m_def.ReadOnly)
        throw DataError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
    // The length is counted in UTF-16 units, not in stored bytes, and a size of 0 means no limit.
    if (f->DataType() == FieldType::String && f->Size() > 0 && v.toString().size() > f->Size())
        throw DataError(
            QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(f->DisplayLabel()).arg(f->Size()));
    // Value and flag are in place before FieldChanged runs, so whatever reads the field from there
    // finds the new value.
    m_buffer[size_t(f->Index())] = v;
    m_assigned[size_t(f->Index())] = true;
    FieldChanged(f);
    // A calculated field set directly is left out because RecalcBuffer starts by blanking those
    // fields and would wipe the value just given.
    if (f->Kind() != FieldKind::Calculated)
        RecalcBuffer();
    NotifyRecordChanged(f);
}

// The calculated fields are blanked first, so a handler that sets one only under some condition
// leaves no stale result behind.
void DataSet::RecalcBuffer()
{
    if (!m_hasCalc || !OnCalcFields)
        return;
    for (const auto &f : m_fields)
        if (f->Kind() == FieldKind::Calculated)
            m_buffer[size_t(f->Index())] = QVariant();
    QScopedValueRollback<bool> r(m_inCalcBuffer, true);
    OnCalcFields(*this);
}

// --- open and close ----------------------------------------------------------

void DataSet::CheckActive() const
{
    if (!Active())
        throw ClosedDataSetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

// Opening an open dataset does nothing. The temporary keys start again at 0, so the first new
// record after this shows -1.
void DataSet::Open()
{
    if (Active())
        return;
    Call(BeforeOpen, *this);
    m_calc.clear();
    m_tempKey = 0;
    // If DoOpen throws, rows and result fields loaded so far are dropped and the dataset stays
    // closed. The guard ends before FinishOpen, so an exception from AfterOpen leaves the dataset
    // open.
    auto closeOnFailure = qScopeGuard([this] { ResetClosed(); });
    DoOpen();
    closeOnFailure.dismiss();
    FinishOpen();
}

// The common end of Close and of a failed open: rows, undo log and result fields go, declared
// fields stay.
void DataSet::ResetClosed()
{
    m_undo.clear();
    // The Kept flag lets this happen once per CloseKeeping; a second pass would replace the kept
    // rows with the store emptied by the first.
    if (m_keep && !m_keep->Kept) {
        m_keep->Kept = true;
        m_keep->Rows = std::move(m_store);
        m_keep->Fields.clear();
        for (auto &f : m_fields)
            if (!f->m_persistent)
                m_keep->Fields.push_back(std::move(f));
    }
    m_store.Reset(0);
    // Fields moved to the kept rows have left null pointers behind, so null is tested before the
    // field is looked at.
    m_fields.erase(
        std::remove_if(m_fields.begin(), m_fields.end(), [](const auto &f) { return !f || !f->m_persistent; }),
        m_fields.end());
    SetFieldIndexes();
    m_state = DataSetState::Inactive;
    m_cur = -1;
    // With both ends true, a loop that runs until the end does not start on a closed dataset.
    m_eof = m_bof = true;
}

// aKept belongs to the caller, so the pointer to it is cleared even when Close throws because of
// unsaved changes. If the dataset was already closed, Kept stays false and ReopenKept will do
// nothing.
void DataSet::CloseKeeping(KeptRows &aKept)
{
    aKept.Kept = false;
    m_keep = &aKept;
    const auto done = qScopeGuard([this] { m_keep = nullptr; });
    Close();
}

// Brings the kept rows back without DoOpen or BeforeOpen, though AfterOpen still runs. The kept
// rows are used up: a second call finds nothing. m_tempKey is not reset, so new temporary keys go
// on below the ones already handed out.
void DataSet::ReopenKept(KeptRows &aKept)
{
    if (Active() || !aKept.Kept)
        return;
    // The fields made from the result come after the declared ones, as they were.
    m_store = std::move(aKept.Rows);
    for (auto &f : aKept.Fields)
        m_fields.push_back(std::move(f));
    aKept.Fields.clear();
    aKept.Kept = false;
    m_calc.clear();
    FinishOpen();
}

// The order counts. Field indexes come first because sorting may read calculated values through
// them; the state must be Browse because SetIndexFieldNames sorts only an open dataset; and the
// cursor is placed last, on the first row of the sorted order.
void DataSet::FinishOpen()
{
    SetFieldIndexes();
    m_state = DataSetState::Browse;
    // The names are resolved again on each open, since result fields are new objects each time.
    SetIndexFieldNames(m_indexFieldNames);
    m_cur = m_store.Count() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_store.Count() == 0;
    Call(AfterOpen, *this);
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->ActiveChanged(true);
    NotifyState();
    NotifyDataChanged();
    Call(AfterScroll, *this);
}

// Unsaved changes throw before BeforeClose is called, so a refused close has no effect on rows or
// edit.
void DataSet::Close()
{
    if (!Active())
        return;
    CheckNotModified();
    Call(BeforeClose, *this);
    // An edit still pending here is dropped without BeforeCancel or AfterCancel.
    if (Editing()) {
        m_buffer.clear();
        m_state = DataSetState::Browse;
    }
    DoClose();
    m_calc.clear();
    ResetClosed();
    Call(AfterClose, *this);
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->ActiveChanged(false);
    NotifyState();
    NotifyDataChanged();
}

void DataSet::Refresh()
{
    // Rows kept in memory are already current: show them again.
    CheckActive();
    // A pending edit is posted first; if the post fails, its exception ends the refresh.
    CheckBrowseMode();
    SortRows();
    NotifyDataChanged();
}

// --- navigation --------------------------------------------------------------

bool DataSet::IsEmpty() const
{
    // A record being inserted counts as content, though RecordCount leaves it out until it is
    // posted.
    return m_store.Count() == 0 && m_state != DataSetState::Insert;
}

int DataSet::RecordCount() const
{
    return Active() ? m_store.Count() : 0;
}

int DataSet::RecNo() const
{
    // Counted from 1, with 0 for no current row. A new record reports the place it will take.
    if (m_state == DataSetState::Insert)
        return m_insertAt + 1;
    return m_cur + 1;
}

// The gate for every cursor move. A pending edit is posted when the acting window is the one that
// began it, or when it is a cell edit and no window is acting. Any other edit refuses the move: if
// window A is editing and code acting for B calls Next, B gets the exception. An edit begun by
// plain Edit, Insert or Append names no window, so it must be posted or cancelled before moving.
void DataSet::CheckCanMove()
{
    CheckActive();
    if (!Editing())
        return;
    const QObject *acting = ActingFor::Window();
    if ((m_editWindow && m_editWindow == acting) || (m_cellEdit && !acting)) {
        Post();
        return;
    }
    // Moving would end the edit (posted or lost) behind the window that holds it.
    throw EditingDataSetError();
}

// Staying on the same row raises no events. BeforeScroll runs while the old row is still current,
// so a handler that throws there stops the move.
void DataSet::SetCursor(int row)
{
    if (row == m_cur)
        return;
    Call(BeforeScroll, *this);
    m_cur = row;
    Scrolled(row);
}

// AfterScroll runs even while controls are disabled; only the signal to the sources waits for
// EnableControls.
void DataSet::Scrolled(int)
{
    Call(AfterScroll, *this);
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->Scrolled();
}

void DataSet::First()
{
    CheckCanMove();
    SetCursor(m_store.Count() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_store.Count() == 0;
}

void DataSet::Last()
{
    CheckCanMove();
    // On an empty dataset this is -1, the value for no current row.
    SetCursor(m_store.Count() - 1);
    m_eof = true;
    m_bof = m_store.Count() == 0;
}

// Arriving at the last row leaves m_eof false; only a further Next sets it. With 3 rows, the call
// from row 1 to row 2 keeps it false and the next call sets it, so a loop until the end still
// handles the last row.
void DataSet::Next()
{
    CheckCanMove();
    if (m_cur + 1 < m_store.Count()) {
        m_bof = false;
        m_eof = false;
        SetCursor(m_cur + 1);
    } else {
        m_eof = true;
    }
}

void DataSet::Prior()
{
    CheckCanMove();
    if (m_cur > 0) {
        m_bof = false;
        m_eof = false;
        SetCursor(m_cur - 1);
    } else {
        m_bof = true;
    }
}

// Gives the distance really moved. With 5 rows and the cursor on 3, MoveBy(4) is clamped to row 4:
// it returns 1 and sets m_eof, because the move fell short.
int DataSet::MoveBy(int distance)
{
    CheckCanMove();
    const int target = std::clamp(m_cur + distance, 0, std::max(0, m_store.Count() - 1));
    const int moved = target - m_cur;
    m_bof = distance < 0 && moved != distance;
    m_eof = distance > 0 && moved != distance;
    if (m_store.Count() > 0)
        SetCursor(target);
    return moved;
}

void DataSet::SetRecNo(int recNo)
{
    CheckCanMove();
    // A number out of range is ignored without an error, though a pending edit has already been
    // posted by then.
    if (recNo < 1 || recNo > m_store.Count())
        return;
    m_bof = m_eof = false;
    SetCursor(recNo - 1);
}

// True only if every field matches. A null key matches only a null value, and a null value matches
// no other key.
bool DataSet::MatchRow(int row, const std::vector<Field *> &fields, const QVariantList &values, LocateOptions o) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field *f = fields[i];
        const QVariant stored = f->Kind() == FieldKind::Calculated ? CalcValue(row, f) : StoredValue(row, f);
        const QVariant &key = values[int(i)];
        if (!key.isValid() || key.isNull()) {
            if (stored.isValid())
                return false;
            continue;
        }
        if (!stored.isValid())
            return false;
        // Either option turns the comparison into one of texts for any type: with PartialKey, the
        // key 12 finds the integer 123.
        const bool text = f->DataType() == FieldType::String || f->DataType() == FieldType::Memo ||
                          (o & (CaseInsensitive | PartialKey));
        if (text) {
            QString a = stored.metaType().id() == QMetaType::QString
                            ? stored.toString()
                            : QString::fromUtf8(CanonicalText(f->DataType(), stored));
            QString b = key.toString();
            if (o & CaseInsensitive) {
                a = Upper(a);
                b = Upper(b);
            }
            if ((o & PartialKey) ? !a.startsWith(b) : a != b)
                return false;
        } else {
            // The key takes the field's type before both sides are compared in canonical form. One
            // that cannot be converted means no match, not an error.
            QVariant k;
            try {
                k = f->Coerce(key);
            } catch (const DataError &) {
                return false;
            }
            if (CanonicalText(f->DataType(), k) != CanonicalText(f->DataType(), stored))
                return false;
        }
    }
    return true;
}

// Searches from the first row, not from the cursor. When nothing matches, cursor and end flags
// stay as they were after CheckCanMove, which may have posted an edit.
bool DataSet::Locate(const QString &fieldNames, const QVariant &values, LocateOptions options)
{
    CheckCanMove();
    std::vector<Field *> fields;
    for (const QString &n : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(FieldByName(n.trimmed()));
    // A single field takes the value as it is; several fields, separated by ";", take a list in
    // the same order.
    QVariantList keys = fields.size() > 1 ? values.toList() : QVariantList{values};
    if (keys.size() != int(fields.size()))
        throw DataError(QStringLiteral("%1: Locate needs one value per field").arg(Name()));
    for (int r = 0; r < m_store.Count(); ++r) {
        if (MatchRow(r, fields, keys, options)) {
            m_bof = m_eof = false;
            SetCursor(r);
            return true;
        }
    }
    return false;
}

// Neither moves the cursor nor posts an edit, and it reads stored rows, so pending changes are not
// seen. With several key fields, keyValues must be a list holding one value for each.
QVariant DataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultField)
{
    CheckActive();
    std::vector<Field *> fields;
    for (const QString &n : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(FieldByName(n.trimmed()));
    const QVariantList keys = fields.size() > 1 ? keyValues.toList() : QVariantList{keyValues};
    Field *result = FieldByName(resultField);
    for (int r = 0; r < m_store.Count(); ++r)
        if (MatchRow(r, fields, keys, LocateNone))
            return result->Kind() == FieldKind::Calculated ? CalcValue(r, result) : StoredValue(r, result);
    return {};
}

// A bookmark is the store's row id, so it still finds its record after a sort; 0 means none.
Bookmark DataSet::GetBookmark() const
{
    if (!Active() || m_cur < 0 || m_cur >= m_store.Count())
        return 0;
    return m_store.Id(m_cur);
}

bool DataSet::BookmarkValid(Bookmark b) const
{
    return b != 0 && Active() && m_store.RowOfId(b) >= 0;
}

void DataSet::GotoBookmark(Bookmark b)
{
    CheckCanMove();
    // Looked up only after CheckCanMove, whose post may have sorted the rows anew.
    const int row = m_store.RowOfId(b);
    if (row < 0)
        throw DataError(QStringLiteral("%1: Record not found").arg(Name()));
    m_bof = m_eof = false;
    SetCursor(row);
}

// --- client-side order -------------------------------------------------------

void DataSet::SetIndexFieldNames(const QString &names)
{
    // On a closed dataset the names are only remembered; FinishOpen applies them.
    m_indexFieldNames = names;
    m_sortKeys.clear();
    if (!Active())
        return;
    for (const QString &part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // For "Nome:DN;Codigo" the rows go by Nome descending without regard to case, then by
        // Codigo ascending. Letters after the colon may come in any order and case.
        const QString name = part.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString opts = part.section(QLatin1Char(':'), 1).toUpper();
        m_sortKeys.push_back({FieldByName(name), opts.contains(QLatin1Char('D')), opts.contains(QLatin1Char('N'))});
    }
    SortRows();
}

// The keys are read once into a flat table, key j of row r at r * k + j, so the comparisons decode
// nothing. Sorting by a calculated field runs OnCalcFields for the rows not yet cached.
void DataSet::SortRows()
{
    if (m_sortKeys.empty() || m_store.Count() < 2)
        return;
    const Bookmark current = GetBookmark();
    const int n = m_store.Count();
    const size_t k = m_sortKeys.size();
    std::vector<QVariant> keys(size_t(n) * k);
    for (int r = 0; r < n; ++r)
        for (size_t j = 0; j < k; ++j) {
            const Field *f = m_sortKeys[j].field;
            keys[size_t(r) * k + j] = f->Kind() == FieldKind::Calculated ? CalcValue(r, f) : StoredValue(r, f);
        }
    std::vector<int> perm(static_cast<size_t>(n));
    std::iota(perm.begin(), perm.end(), 0);
    // Stable, so rows with equal keys keep their order. A descending key reverses the whole
    // comparison, which puts nulls last.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        for (size_t j = 0; j < k; ++j) {
            const SortKey &s = m_sortKeys[j];
            int c = CompareValues(keys[size_t(a) * k + j], keys[size_t(b) * k + j], s.field->DataType(), s.nocase);
            if (c != 0)
                return s.desc ? c > 0 : c < 0;
        }
        return false;
    });
    // perm now lists the old row numbers in their new order: keys 30, 10, 20 give 1, 2, 0.
    m_store.Permute(perm);
    // The cursor follows its record to the new place; as the record is the same, no scroll event
    // is raised.
    if (current)
        m_cur = m_store.RowOfId(current);
    NotifyDataChanged();
}

// --- editing -----------------------------------------------------------------

void DataSet::CheckBrowseMode()
{
    // Settles an edit by posting it and, unlike CheckCanMove, does not ask which window holds it.
    CheckActive();
    if (Editing())
        Post();
}

// Fills the buffer from the current row and clears the assigned flags; with no current row it
// stays all null.
void DataSet::LoadBuffer()
{
    m_buffer.assign(m_fields.size(), QVariant());
    m_assigned.assign(m_fields.size(), false);
    if (m_cur < 0)
        return;
    for (const auto &f : m_fields)
        m_buffer[size_t(f->Index())] =
            f->Kind() == FieldKind::Calculated ? CalcValue(m_cur, f.get()) : StoredValue(m_cur, f.get());
}

void DataSet::StartEdit(DataSetState st, bool append)
{
    CheckActive();
    CheckBrowseMode();
    // A new edit starts with no holder; EditFor and EditCell enter theirs once Edit has returned.
    m_cellEdit = false;
    m_editWindow = nullptr;
    if (st == DataSetState::Insert) {
        Call(BeforeInsert, *this);
        m_buffer.assign(m_fields.size(), QVariant());
        m_assigned.assign(m_fields.size(), false);
        // Append, or an insert with no current row, goes to the end; Insert goes before the
        // current row. With 4 rows and the cursor on 1, that is place 4 or place 1. m_cur itself
        // stays, so a cancel returns to the old record.
        m_insertAt = append || m_cur < 0 ? m_store.Count() : m_cur;
        // The state changes before OnNewRecord, because SetFieldValue accepts assignments only
        // during an edit.
        m_state = DataSetState::Insert;
        // Keys handed out by the program show a temporary negative value until the post.
        for (const auto &f : m_fields)
            if (f->AutoIncrement() && !f->ServerGenerates())
                m_buffer[size_t(f->Index())] = f->Coerce(--m_tempKey);
        NotifyState();
        // If OnNewRecord throws, the half-made record is dropped and the sources are told of the
        // return to browsing.
        auto backToBrowse = qScopeGuard([this] {
            m_state = DataSetState::Browse;
            m_buffer.clear();
            NotifyState();
        });
        Call(OnNewRecord, *this);
        // What a new record starts with is nobody's change yet (the insert
        // still writes every value it holds).
        m_assigned.assign(m_fields.size(), false);
        backToBrowse.dismiss();
        // The temporary keys went straight into the buffer, past SetFieldValue, so calculated
        // fields are brought up to date here even if the handler assigned nothing.
        RecalcBuffer();
        NotifyDataChanged();
        Call(AfterInsert, *this);
    } else {
        Call(BeforeEdit, *this);
        // Loaded before the state changes: once editing, field reads go to the buffer, which must
        // already hold the row.
        LoadBuffer();
        m_state = DataSetState::Edit;
        NotifyState();
        Call(AfterEdit, *this);
    }
}

void DataSet::Append()
{
    StartEdit(DataSetState::Insert, true);
}

void DataSet::Insert()
{
    StartEdit(DataSetState::Insert, false);
}

// On an empty dataset there is no row to edit, so a new record is appended instead.
void DataSet::Edit()
{
    CheckActive();
    if (Editing())
        return;
    StartEdit(IsEmpty() ? DataSetState::Insert : DataSetState::Edit, true);
}

void DataSet::EditFor(const QObject *aWindow)
{
    CheckActive();
    if (Editing())
        return; // held by whoever began it
    Edit();
    m_editWindow = aWindow;
}

// As EditFor, but the edit is also posted by a move made while no window is acting.
void DataSet::EditCell(const QObject *aWindow)
{
    CheckActive();
    if (Editing())
        return;
    EditFor(aWindow);
    m_cellEdit = true;
}

// Carries out one write and repeats it as long as the error handler answers Retry. The store is
// not touched here: callers change it only after this returns, so a failed write leaves the rows
// as they were.
void DataSet::RunWrite(UpdateKind kind)
{
    for (;;) {
        try {
            UpdateAction action = UpdateAction::Default;
            if (OnUpdateRecord)
                OnUpdateRecord(*this, kind, action);
            // Any action other than Fail or Default means the handler has dealt with the write
            // itself, and no Apply method runs.
            if (action == UpdateAction::Fail)
                Abort();
            if (action == UpdateAction::Default) {
                if (kind == UpdateKind::Insert)
                    ApplyInsert();
                else if (kind == UpdateKind::Modify)
                    ApplyUpdate();
                else
                    ApplyDelete();
            }
            return;
        } catch (const AbortError &) {
            throw;
        } catch (const std::exception &e) {
            auto &handler = kind == UpdateKind::Delete ? OnDeleteError : OnPostError;
            if (!handler)
                throw;
            DataAction action = DataAction::Fail;
            handler(*this, e, action);
            // A retry starts from the top, so OnUpdateRecord is asked again too.
            if (action == DataAction::Retry)
                continue;
            if (action == DataAction::Abort)
                Abort();
            throw;
        }
    }
}

// Controls hand in their text first, then BeforePost runs, and only then are required fields
// checked, so the handler can still fill them. An exception in any of these steps or in the write
// leaves the edit pending, with the buffer intact.
void DataSet::Post()
{
    CheckActive();
    if (!Editing())
        throw DataError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
    if (m_disableCount == 0)
        for (DataSource *s : std::as_const(m_sources))
            if (s && s->Enabled())
                Q_EMIT s->UpdateData();
    Call(BeforePost, *this);
    // Auto-increment fields are exempt from the check, so one without a value does not stop the
    // post.
    for (const auto &f : m_fields)
        if (f->Kind() == FieldKind::Data && f->Required() && !f->AutoIncrement() &&
            !m_buffer[size_t(f->Index())].isValid())
            throw DataError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    const bool inserting = m_state == DataSetState::Insert;
    RunWrite(inserting ? UpdateKind::Insert : UpdateKind::Modify);
    // Needs the buffer and m_insertAt, so it comes before the buffer is cleared, and after the
    // write, so that the store never shows a record that was refused.
    WriteBufferToStore(inserting);
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_bof = m_eof = false;
    SortRows();
    NotifyState();
    NotifyDataChanged();
    // Sent to disabled sources too, and even while controls are disabled.
    for (DataSource *s : std::as_const(m_sources))
        if (s)
            Q_EMIT s->Posted();
    Call(AfterPost, *this);
}

namespace
{

// A text field's value kept as a text: its stored bytes are its UTF-8.
const QString *TextoDoCampo(const Field &f, const QVariant &v)
{
    // The pointer leads into v and holds only while v lives unchanged. Null sends the value
    // through CanonicalText, also for a text field whose variant holds something other than a
    // QString.
    const FieldType t = f.DataType();
    const bool texto = t == FieldType::String || t == FieldType::Memo || t == FieldType::Unknown;
    return texto && v.metaType().id() == QMetaType::QString ? static_cast<const QString *>(v.constData()) : nullptr;
}

} // namespace

// The cells only point at bytes in textos, holders or the store, so those must stay alive and in
// place until InsertAt or Replace has taken the row.
void DataSet::WriteBufferToStore(bool inserted)
{
    const int columns = m_store.Columns();
    std::vector<QByteArray> holders(static_cast<size_t>(columns));
    std::vector<Cell> cells(static_cast<size_t>(columns));
    // An edited row starts from its old cells, so columns that no field maps to keep their
    // content.
    if (!inserted && m_cur >= 0)
        for (int c = 0; c < columns; ++c)
            cells[size_t(c)] = m_store.At(m_cur, c);
    // The row's texts are encoded side by side into one buffer: one
    // allocation a row, not one a field.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    // The first pass only sums the room needed at most, so that the second can encode without the
    // buffer ever moving.
    qsizetype espaco = 0;
    for (const auto &f : m_fields)
        if (f->m_column >= 0)
            if (const QString *t = TextoDoCampo(*f, m_buffer[size_t(f->Index())]))
                espaco += utf8.requiredSpace(t->size());
    QByteArray textos(espaco, Qt::Uninitialized);
    char *fim = textos.data();
    // Start and length of each column's text in the buffer; a start of -1 means the column was
    // filled another way.
    std::vector<std::pair<qsizetype, qsizetype>> trechos(static_cast<size_t>(columns), {-1, 0});
    for (const auto &f : m_fields) {
        if (f->m_column < 0)
            continue;
        const QVariant &v = m_buffer[size_t(f->Index())];
        if (!v.isValid()) {
            cells[size_t(f->m_column)] = {};
        } else if (const QString *t = TextoDoCampo(*f, v)) {
            char *inicio = fim;
            fim = utf8.appendToBuffer(fim, *t);
            trechos[size_t(f->m_column)] = {inicio - textos.data(), fim - inicio};
        } else {
            holders[size_t(f->m_column)] = CanonicalText(f->DataType(), v);
            const QByteArray &b = holders[size_t(f->m_column)];
            // A non-null empty text still needs a non-null pointer.
            cells[size_t(f->m_column)] = {b.isNull() ? "" : b.constData(), int(b.size())};
        }
    }
    // A text no UTF-8 can hold (a lone surrogate) is stored as everywhere
    // else: through the canonical text.
    const bool comoSempre = utf8.hasError();
    // Text cells are set only now, because an encoding error is known only after all texts are
    // done. One such text sends all the row's texts through CanonicalText.
    for (const auto &f : m_fields) {
        const int c = f->m_column;
        if (c < 0 || trechos[size_t(c)].first < 0)
            continue;
        if (comoSempre) {
            holders[size_t(c)] = CanonicalText(f->DataType(), m_buffer[size_t(f->Index())]);
            cells[size_t(c)] = {holders[size_t(c)].isNull() ? "" : holders[size_t(c)].constData(),
                                int(holders[size_t(c)].size())};
        } else {
            cells[size_t(c)] = {textos.constData() + trechos[size_t(c)].first, int(trechos[size_t(c)].second)};
        }
    }
    if (inserted) {
        m_undo.push_back({m_store.InsertAt(m_insertAt, cells), PostUndo::Inserted, {}, -1});
        m_cur = m_insertAt;
    } else {
        // The whole old row is copied into the log before Replace changes it.
        m_undo.push_back({m_store.Id(m_cur), PostUndo::Modified, RowCells(m_cur), -1});
        // Cells of the old row point into the store; Replace copies before dropping nothing.
        m_store.Replace(m_cur, cells);
        // The cached calculated values came from the old content; the next read computes them
        // again.
        m_calc.remove(m_store.Id(m_cur));
    }
}

std::vector<QByteArray> DataSet::RowCells(int row) const
{
    // Copies the bytes, so they stay valid when the store changes. A null cell becomes a null
    // array and an empty text an empty but non-null one, which is how UndoPosts tells them apart.
    std::vector<QByteArray> cells;
    cells.reserve(size_t(m_store.Columns()));
    for (int c = 0; c < m_store.Columns(); ++c) {
        const Cell x = m_store.At(row, c);
        cells.push_back(x.IsNull() ? QByteArray() : QByteArray(x.Data ? x.Data : "", x.Length));
    }
    return cells;
}

// Puts back the rows in memory only; no Apply method is called. The log is emptied at the start,
// so a second call does nothing, and it is worked from the newest entry back, so each step meets
// the rows as that change left them.
bool DataSet::UndoPosts()
{
    std::vector<PostUndo> undo;
    undo.swap(m_undo);
    if (!Active() || undo.empty())
        return false;
    const quint32 atual = m_cur >= 0 && m_cur < m_store.Count() ? m_store.Id(m_cur) : 0;
    const int antes = m_cur;
    bool mudou = false;
    const auto celulas = [](const std::vector<QByteArray> &bytes) {
        std::vector<Cell> cells(bytes.size());
        for (size_t c = 0; c < cells.size(); ++c)
            if (!bytes[c].isNull())
                cells[c] = {bytes[c].constData(), int(bytes[c].size())};
        return cells;
    };
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->Kind == PostUndo::Deleted) {
            if (m_state == DataSetState::Insert)
                continue; // the new row's place stays where the operator sees it
            // The old place may lie past the end by now, so it is held within the rows; a cursor
            // at or after it moves down with its record.
            const int row = std::clamp(it->Row, 0, m_store.Count());
            m_store.InsertAt(row, celulas(it->Cells));
            if (m_cur >= row)
                ++m_cur;
            mudou = true;
            continue;
        }
        // Found by id, since sorting may have moved the row since the post.
        const int row = m_store.RowOfId(it->Id);
        // A row already gone, or the one whose edit is pending.
        if (row < 0 || (m_state == DataSetState::Edit && row == m_cur && it->Kind == PostUndo::Inserted))
            continue;
        if (it->Kind == PostUndo::Inserted) {
            m_store.Remove(row);
            if (m_cur > row)
                --m_cur;
            if (m_state == DataSetState::Insert && m_insertAt > row)
                --m_insertAt;
        } else {
            m_store.Replace(row, celulas(it->Cells));
        }
        m_calc.remove(it->Id);
        mudou = true;
    }
    if (!mudou)
        return false;
    // The cursor goes back to the record it was on; if that one is gone, it stays near its place,
    // within the rows left.
    const int onde = atual ? m_store.RowOfId(atual) : -1;
    m_cur = onde >= 0 ? onde : std::min(m_cur, m_store.Count() - 1);
    if (m_state == DataSetState::Insert)
        m_insertAt = std::min(m_insertAt, m_store.Count());
    m_bof = m_cur <= 0;
    m_eof = m_store.Count() == 0;
    // Not sorted during an edit, so the pending record keeps its place under the operator.
    if (!Editing())
        SortRows();
    NotifyDataChanged();
    if (m_cur != antes || onde < 0)
        Scrolled(antes);
    return true;
}

// The store never held the pending values, so dropping the buffer is enough to show the old ones
// again.
void DataSet::Cancel()
{
    if (!Editing())
        return;
    Call(BeforeCancel, *this);
    m_state = DataSetState::Browse;
    m_buffer.clear();
    if (m_cur >= m_store.Count())
        m_cur = m_store.Count() - 1;
    NotifyState();
    NotifyDataChanged();
    Call(AfterCancel, *this);
}

// Deleting a record still being inserted only cancels it. Otherwise the row leaves the store only
// after the write has succeeded.
void DataSet::Delete()
{
    CheckActive();
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_store.Count() == 0 || m_cur < 0)
        throw DataError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
    Call(BeforeDelete, *this);
    Call(BeforeScroll, *this);
    if (m_state == DataSetState::Edit) {
        // The delete works on the stored row, not on the pending changes.
        m_buffer.clear();
        m_state = DataSetState::Browse;
    }
    RunWrite(UpdateKind::Delete);
    // Row number and content are logged before the removal; the entry carries no id, because
    // UndoPosts puts the row back by its place.
    m_undo.push_back({0, PostUndo::Deleted, RowCells(m_cur), m_cur});
    m_calc.remove(m_store.Id(m_cur));
    m_store.Remove(m_cur);
    // The cursor keeps its number and so lands on the following row, or on the new last one.
    if (m_cur >= m_store.Count())
        m_cur = m_store.Count() - 1;
    m_bof = m_cur <= 0;
    m_eof = m_store.Count() == 0;
    NotifyState();
    NotifyDataChanged();
    Call(AfterDelete, *this);
    // Called directly because the cursor number is often unchanged although the record is another
    // one; SetCursor would see no move and stay silent.
    Scrolled(m_cur);
}

// --- notifications -----------------------------------------------------------

void DataSet::AttachSource(DataSource *s)
{
    if (!m_sources.contains(s))
        m_sources.append(s);
}

void DataSet::DetachSource(DataSource *s)
{
    m_sources.removeAll(s);
}

// Calls nest: each needs its own EnableControls, and signals flow again only after the last.
void DataSet::DisableControls()
{
    ++m_disableCount;
}

void DataSet::EnableControls()
{
    // However many changes were held back, the sources get one round of signals, and none if
    // nothing changed.
    if (m_disableCount > 0 && --m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        NotifyState();
        NotifyDataChanged();
        for (DataSource *s : std::as_const(m_sources))
            if (s && s->Enabled())
                Q_EMIT s->Scrolled();
    }
}

void DataSet::NotifyDataChanged()
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->DataChanged();
}

void DataSet::NotifyRecordChanged(Field *f)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->RecordChanged(f);
}

void DataSet::NotifyState()
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (DataSource *s : std::as_const(m_sources))
        if (s && s->Enabled())
            Q_EMIT s->StateChanged();
}

// --- rows for grids ----------------------------------------------------------

int DataSet::DisplayRowCount() const
{
    if (!Active())
        return 0;
    // The record being inserted takes a display row of its own although the store does not hold it
    // yet.
    return m_store.Count() + (m_state == DataSetState::Insert ? 1 : 0);
}

int DataSet::CurrentDisplayRow() const
{
    if (!Active())
        return -1;
    if (m_state == DataSetState::Insert)
        return m_insertAt;
    return m_cur;
}

// With 4 stored rows and an insert at 2, display row 2 is the buffer, rows 0 and 1 map to
// themselves and 3 and 4 to stored rows 2 and 3. During an edit the numbers agree and only
// isBuffer is set.
int DataSet::StoreRowOfDisplay(int row, bool &isBuffer) const
{
    isBuffer = false;
    if (m_state == DataSetState::Insert) {
        if (row == m_insertAt) {
            isBuffer = true;
            return -1;
        }
        return row > m_insertAt ? row - 1 : row;
    }
    if (m_state == DataSetState::Edit && row == m_cur)
        isBuffer = true;
    return row;
}

QVariant DataSet::ValueAt(int row, int field) const
{
    if (!Active() || field < 0 || field >= FieldCount() || row < 0 || row >= DisplayRowCount())
        return {};
    bool isBuffer = false;
    const int r = StoreRowOfDisplay(row, isBuffer);
    const Field *f = m_fields[size_t(field)].get();
    if (isBuffer)
        return m_buffer[size_t(field)];
    return f->Kind() == FieldKind::Calculated ? CalcValue(r, f) : StoredValue(r, f);
}

QString DataSet::DisplayTextAt(int row, int field) const
{
    QString text;
    // The field formats its text as if this row were current; a row out of range gives an empty
    // text. field must be a valid index.
    WithRow(row, [&] { text = m_fields[size_t(field)]->DisplayText(); });
    return text;
}

// Field reads inside fn see the given row, while the cursor stays put and no scroll event is
// raised. The previous row under access returns afterwards, also on an exception, so calls can
// nest.
void DataSet::WithRow(int row, const std::function<void()> &fn) const
{
    if (!Active() || row < 0 || row >= DisplayRowCount())
        return;
    bool isBuffer = false;
    const int r = StoreRowOfDisplay(row, isBuffer);
    if (isBuffer) {
        // -1 sends the reads on to the buffer, even when this call runs inside another WithRow.
        QScopedValueRollback<int> keep(m_accessRow, -1);
        fn();
        return;
    }
    QScopedValueRollback<int> keep(m_accessRow, r);
    fn();
}

} // namespace data
