/*
 * Binds a label to a field through a link that only shows: the text is the field's DisplayText,
 * and an invalid value or no field empties it.
 */
#include "DBTextEx.h"

#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "FieldLink.h"

TDBTextEx::TDBTextEx(QWidget *parent) : QLabel(parent), m_link(new data::FieldLink(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        data::Field *f = m_link->GetField();
        setText(f && v.isValid() ? f->DisplayText() : QString());
    };
}

void TDBTextEx::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}
void TDBTextEx::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}
