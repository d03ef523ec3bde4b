/*
 * Keeps an edit control and a dataset field in step through callbacks the control supplies. Data
 * signals of the source lead to Refresh, which hands the field's value to ShowValue. The control
 * calls Edit on a change, and Commit, run by UpdateData or directly, carries ReadValue's result
 * into the field. m_modified marks a control value not yet written and holds off Refresh while the
 * dataset is editing; m_writing blocks both during the write.
 */
#include "FieldLink.h"
#include "DataSet.h"
#include "DataSource.h"

#include <QScopedValueRollback>

namespace data
{

DataSource *FieldLink::GetDataSource() const
{
    return m_source;
}

FieldLink::FieldLink(QObject *parent) : QObject(parent)
{
}

FieldLink::~FieldLink() = default;

void FieldLink::SetDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::DataChanged, this, &FieldLink::Refresh);
        connect(source, &DataSource::Scrolled, this, &FieldLink::Refresh);
        connect(source, &DataSource::ActiveChanged, this, &FieldLink::Refresh);
        connect(source, &DataSource::StateChanged, this, &FieldLink::UpdateEditable);
        // A null field refreshes whatever field is bound.
        connect(source, &DataSource::RecordChanged, this, [this](Field *f) {
            if (!f || f == GetField())
                Refresh();
        });
        connect(source, &DataSource::UpdateData, this, &FieldLink::Commit);
    }
    Refresh();
}

void FieldLink::SetFieldName(const QString &name)
{
    m_fieldName = name;
    Refresh();
}

DataSet *FieldLink::GetDataSet() const
{
    return m_source ? m_source->GetDataSet() : nullptr;
}

Field *FieldLink::GetField() const
{
    DataSet *ds = GetDataSet();
    return ds && !m_fieldName.isEmpty() ? ds->FindField(m_fieldName) : nullptr;
}

void FieldLink::SetReadOnly(bool on)
{
    m_readOnly = on;
    UpdateEditable();
}

bool FieldLink::CanModify() const
{
    Field *f = GetField();
    DataSet *ds = GetDataSet();
    // m_source needs no test of its own: ds is non-null only when it is set.
    return !m_readOnly && f && ds && ds->Active() && !f->ReadOnly() && m_source->Enabled();
}

bool FieldLink::Edit()
{
    if (!CanModify())
        return false;
    DataSet *ds = GetDataSet();
    if (!ds->Editing()) {
        if (!m_source->AutoEdit())
            return false;
        ds->EditFor(Window ? Window() : nullptr);
    }
    m_modified = true;
    return true;
}

void FieldLink::Commit()
{
    if (!m_modified || m_writing || !ReadValue)
        return;
    Field *f = GetField();
    DataSet *ds = GetDataSet();
    if (!f || !ds || !ds->Editing())
        return;
    {
        // If SetValue throws, m_writing is restored and m_modified stays true, so the value
        // remains pending.
        const QScopedValueRollback<bool> writing(m_writing, true);
        f->SetValue(ReadValue());
    }
    m_modified = false;
}

void FieldLink::Reset()
{
    // Cleared first, or Refresh would return early while the dataset is editing.
    m_modified = false;
    Refresh();
}

void FieldLink::Refresh()
{
    if (m_writing)
        return;
    DataSet *ds = GetDataSet();
    // A pending change of the control survives repaints of the same record.
    if (m_modified && ds && ds->Editing())
        return;
    m_modified = false;
    Field *f = GetField();
    if (ShowValue)
        ShowValue(f && ds && ds->Active() ? f->Value() : QVariant());
    UpdateEditable();
    Q_EMIT Refreshed();
}

void FieldLink::UpdateEditable()
{
    // Once the edit ends, a leftover flag would let a later edit write this control's old value.
    if (!GetDataSet() || !GetDataSet()->Editing())
        m_modified = false;
    if (SetEditable)
        SetEditable(CanModify());
}

} // namespace data
