#include "DBMemoEx.h"

#include "DataSet.h"
#include "DataSource.h"
#include "FieldLink.h"

TDBMemoEx::TDBMemoEx(QWidget *parent) : QPlainTextEdit(parent), m_link(new data::FieldLink(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        m_showing = true;
        setPlainText(v.toString());
        m_showing = false;
    };
    m_link->ReadValue = [this] { return QVariant(toPlainText()); };
    m_link->SetEditable = [this](bool on) { setReadOnly(!on); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link->Edit();
    });
}

void TDBMemoEx::SetDataSource(data::DataSource *source)
{
    m_link->SetDataSource(source);
}
void TDBMemoEx::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
}

void TDBMemoEx::focusOutEvent(QFocusEvent *e)
{
    m_link->Commit();
    QPlainTextEdit::focusOutEvent(e);
}
