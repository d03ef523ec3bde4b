#include "DBButtonEditEx.h"

#include "DBEditLink.h"

TDBButtonEditEx::TDBButtonEditEx(QWidget *parent) : TButtonEditEx(parent), m_bind(new TDBEditLink(this))
{
    m_filterTyping = true;
    m_filterPaste = true;
}

void TDBButtonEditEx::SetDataSource(data::DataSource *source)
{
    m_bind->SetDataSource(source);
}
void TDBButtonEditEx::SetDataField(const QString &name)
{
    m_bind->SetDataField(name);
}
data::Field *TDBButtonEditEx::Field() const
{
    return m_bind->Field();
}

void TDBButtonEditEx::SetReadOnlyEx(bool on)
{
    m_bind->SetReadOnly(on);
    PaintState();
}

void TDBButtonEditEx::BeforeInput()
{
    if (m_bind->Numeric())
        m_numbersOnly = true;
}

void TDBButtonEditEx::DoExit()
{
    TButtonEditEx::DoExit();
    m_bind->Commit();
}
