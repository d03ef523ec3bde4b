#include "DBDateEditEx.h"

#include "DBBinding.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "FieldLink.h"

TDBDateEditEx::TDBDateEditEx(QWidget *parent) : TCustomDateEdit(parent), m_link(NovoLinkDeCampo(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        m_showing = true;
        data::Field *f = m_link->GetField();
        if (f && f->DataType() == data::FieldType::DateTime)
            SetKind(TDateEditKind::DateTime);
        ShowDateTime(v.isValid()
                         ? (v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime())
                         : QDateTime());
        Mark(false);
        m_showing = false;
    };
    // What the field receives before a post: the typed date when it is one,
    // else what the field already holds.
    m_link->ReadValue = [this]() -> QVariant {
        data::Field *f = m_link->GetField();
        if (Blank())
            return {};
        const QDateTime v = TypedDateTime();
        if (!v.isValid())
            return f ? f->Value() : QVariant();
        return Kind() == TDateEditKind::Date ? QVariant(v.date()) : QVariant(v);
    };
    m_link->SetEditable = [this](bool on) { setReadOnly(!on); };
    connect(this, &QLineEdit::textEdited, this, &TDBDateEditEx::Typed);
    connect(this, &TCustomDateEdit::Picked, this, [this](const QDateTime &v) {
        ShowDateTime(v);
        Typed();
        Store(); // a date picked from the calendar goes in at once
    });
    connect(this, &QLineEdit::returnPressed, this, &TDBDateEditEx::Store);
}

void TDBDateEditEx::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}
void TDBDateEditEx::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}

void TDBDateEditEx::Typed()
{
    if (m_showing)
        return;
    // The field takes the date once it is whole (Enter, leaving, a post);
    // a date being typed passes through days that are not the operator's.
    if (Blank()) {
        Mark(false);
        m_link->Edit();
        return;
    }
    if (!hasAcceptableInput()) {
        Mark(false);
        return; // still being typed
    }
    const bool valida = TypedDateTime().isValid();
    Mark(!valida);
    if (valida)
        m_link->Edit();
}

void TDBDateEditEx::Store()
{
    if (m_link->Modified())
        m_link->Commit();
}

void TDBDateEditEx::focusOutEvent(QFocusEvent *e)
{
    // A half-typed date cannot be stored either.
    if (!Blank() && !TypedDateTime().isValid())
        Mark(true);
    Store();
    TCustomDateEdit::focusOutEvent(e);
}
