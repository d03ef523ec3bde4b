/*
 * Ties the chosen item to a field through a FieldLink: a choice by the operator is written at
 * once, while m_showing keeps a value being shown from counting as a choice.
 */
#include "DBRadioGroupEx.h"

#include "DBBinding.h"
#include "DataSet.h"
#include "DataSource.h"
#include "FieldLink.h"

TDBRadioGroupEx::TDBRadioGroupEx(QWidget *parent) : TRadioGroupEx(parent), m_link(NovoLinkDeCampo(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        m_showing = true;
        // Cleared first, so that an invalid value leaves no item chosen.
        SetItemIndex(-1);
        if (v.isValid())
            SetIndexByValue(v);
        m_showing = false;
    };
    m_link->ReadValue = [this] { return ItemIndex() < 0 ? QVariant() : ItemValue(ItemIndex()); };
    m_link->SetEditable = [this](bool on) { setEnabled(on); };
    connect(this, &TRadioGroupEx::Change, this, [this] {
        if (!m_showing && m_link->Edit())
            m_link->Commit();
    });
}

void TDBRadioGroupEx::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}
void TDBRadioGroupEx::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}
