#include "SavedEdit.h"

#include "Query.h"

namespace data
{

bool SameValue(FieldType type, const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || CanonicalText(type, a) == CanonicalText(type, b);
}

SavedEdit::SavedEdit(DataSet &dataSet) : m_dataSet(dataSet), m_state(dataSet.State())
{
    if (!dataSet.Editing())
        return;
    for (const auto &f : dataSet.Fields()) {
        if (f->Kind() != FieldKind::Data)
            continue;
        m_typed.insert(f->FieldName(), f->Value());
        if (m_state == DataSetState::Edit)
            m_read.insert(f->FieldName(), f->OldValue());
    }
}

void SavedEdit::Posted()
{
    if (m_dataSet.Editing() || (m_state != DataSetState::Edit && m_state != DataSetState::Insert))
        return;
    QStringList names;
    QVariantList values;
    for (const auto &f : m_dataSet.Fields())
        if (f->InKey() && f->Kind() == FieldKind::Data) {
            names << f->FieldName();
            values << f->Value();
        }
    m_keyNames = names.join(QLatin1Char(';'));
    m_key = values.size() == 1 ? values.first() : QVariant(values);
}

bool SavedEdit::BackToRow()
{
    QStringList names;
    QVariantList values;
    for (const auto &f : m_dataSet.Fields())
        if (f->InKey() && f->Kind() == FieldKind::Data) {
            if (!m_read.value(f->FieldName()).isValid())
                return true; // no key to find it by: the reading stays where it is
            names << f->FieldName();
            values << m_read.value(f->FieldName());
        }
    if (names.isEmpty())
        return true;
    return m_dataSet.Locate(names.join(QLatin1Char(';')), values.size() == 1 ? values.first() : QVariant(values));
}

bool SavedEdit::Restore()
{
    m_both.clear();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return true;
    if (!m_dataSet.Active())
        return true;
    auto *q = qobject_cast<Query *>(&m_dataSet);
    const bool connected = !q || (q->GetConnection() && q->GetConnection()->Connected());
    const bool novo = m_state == DataSetState::Insert;
    bool read = false;
    QStringList conflicted;
    if (m_dataSet.Editing()) {
        // Its own post refused because another workstation changed what it
        // writes: this row is read again, by its key in its table (one that
        // change took out of the list's filter is still this record), so
        // that the next save compares with what is stored now, and the
        // fields the server found changed are named.
        if (!q || !q->TakeEditConflict())
            return true;
        conflicted = q->ConflictLabels();
        m_dataSet.Cancel();
        if (connected) {
            try {
                if (!q->ReadStoredRow())
                    return false;
                read = true;
            } catch (const std::exception &) {
                // Not read again: the next save meets the same change and says so.
            }
        }
        m_dataSet.Edit();
    } else {
        if (connected) {
            try {
                m_dataSet.Refresh();
                read = true;
            } catch (const std::exception &) {
                // Not read again: the rows stay as they were read, and the next
                // save still changes only what this operator changed.
            }
        }
        if (novo) {
            m_dataSet.Append();
        } else {
            // Gone meanwhile: the reading fell on a neighbouring row, which must
            // not take this operator's changes.
            if (!BackToRow())
                return false;
            m_dataSet.Edit();
        }
    }
    for (const auto &f : m_dataSet.Fields()) {
        const QString name = f->FieldName();
        if (f->Kind() != FieldKind::Data || f->ReadOnly() || !m_typed.contains(name))
            continue;
        // A new row's generated key is handed out again at the next post.
        if (novo && (f->AutoIncrement() || (f->InKey() && f->AutoGenerateValue())))
            continue;
        const QVariant typed = m_typed.value(name);
        const QVariant now = f->Value();
        if (!novo) {
            const QVariant before = m_read.value(name);
            if (SameValue(f->DataType(), typed, before))
                continue; // not this operator's: the stored value stays
            if (read && !SameValue(f->DataType(), now, before) && !SameValue(f->DataType(), now, typed))
                m_both << f->DisplayLabel();
        }
        if (!SameValue(f->DataType(), typed, now))
            f->SetValue(typed);
    }
    // The server compared as the columns do (a text equal under its
    // collation is no change): its word names the fields.
    if (!conflicted.isEmpty())
        m_both = conflicted;
    return true;
}

} // namespace data
