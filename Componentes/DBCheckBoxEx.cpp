/*
 * Shows a field's value as a box and writes a toggled box straight back, with m_showing telling
 * the two directions apart.
 */
#include "DBCheckBoxEx.h"

#include "DBBinding.h"
#include "DataSet.h"
#include "DataSource.h"
#include "FieldLink.h"

namespace
{

bool Iguais(const QVariant &a, const QVariant &b)
{
    // Values are compared as text without case, so "s" checks a box set to "S", and an invalid
    // value matches nothing.
    return a.isValid() && b.isValid() && a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

TDBCheckBoxEx::TDBCheckBoxEx(QWidget *parent) : TCheckBoxEx(parent), m_link(NovoLinkDeCampo(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        // Keeps setChecked() from starting an edit when a value is merely shown.
        m_showing = true;
        setChecked(Iguais(v, m_checked));
        m_showing = false;
    };
    m_link->ReadValue = [this] { return isChecked() ? m_checked : m_unchecked; };
    m_link->SetEditable = [this](bool on) { setEnabled(on); };
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (m_showing)
            return;
        // Immediate: the field follows the box at once.
        if (m_link->Edit())
            m_link->Commit();
    });
}

void TDBCheckBoxEx::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}
void TDBCheckBoxEx::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}
