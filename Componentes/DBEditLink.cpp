#include "DBEditLink.h"

#include "DBBinding.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "FieldLink.h"

#include <QLineEdit>

TDBEditLink::TDBEditLink(QLineEdit *edit) : QObject(edit), m_edit(edit), m_link(NovoLinkDeCampo(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        LimitarAoCampo();
        m_edit->setText(ToText ? ToText(v) : TextoDoCampo(Field(), v));
        Q_EMIT Shown();
    };
    m_link->ReadValue = [this]() -> QVariant {
        bool ok = false;
        const QVariant v = FromText ? FromText(m_edit->text(), &ok) : ValorDoTexto(Field(), m_edit->text(), &ok);
        // A text that is no value of the field leaves the field as it was.
        if (!ok && Field())
            return Field()->Value();
        return v;
    };
    m_link->SetEditable = [this](bool on) { Editable(on); };
    connect(edit, &QLineEdit::textEdited, this, [this] { m_link->Edit(); });
}

void TDBEditLink::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}

void TDBEditLink::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}

void TDBEditLink::LimitarAoCampo()
{
    // A text column takes at most its length: typing stops there, and a paste
    // is cut (the edit says so). A masked edit is held by its mask.
    const data::Field *f = Field();
    if (!m_edit->inputMask().isEmpty())
        return;
    const int limite = f && f->DataType() == data::FieldType::String && f->Size() > 0 ? f->Size() : 32767;
    if (m_edit->maxLength() != limite)
        m_edit->setMaxLength(limite);
}

data::Field *TDBEditLink::Field() const
{
    return m_link->GetField();
}

bool TDBEditLink::Numeric() const
{
    return CampoNumerico(Field());
}

void TDBEditLink::SetReadOnly(bool on)
{
    m_readOnly = on;
    m_edit->setReadOnly(m_readOnly || !m_editable);
}

void TDBEditLink::Editable(bool on)
{
    m_editable = on;
    m_edit->setReadOnly(m_readOnly || !m_editable);
}

bool TDBEditLink::TextValid() const
{
    bool ok = true;
    if (FromText)
        FromText(m_edit->text(), &ok);
    else
        ValorDoTexto(Field(), m_edit->text(), &ok);
    return ok;
}

void TDBEditLink::Commit()
{
    if (m_link->Modified() && TextValid())
        m_link->Commit();
}
