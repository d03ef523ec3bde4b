/*
 * Keeps a plain text edit and a field in step through a FieldLink. Values from the link are shown
 * with m_showing set, so the textChanged they raise is not taken for typing. A change by the
 * operator is first cut by Limitar, then announced with Edit, and written by Commit when the focus
 * leaves.
 */
#include "DBMemoEx.h"

#include "BalloonHint.h"
#include "DBBinding.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Field.h"
#include "FieldLink.h"

#include <QSignalBlocker>
#include <QTextCursor>

TDBMemoEx::TDBMemoEx(QWidget *parent) : QPlainTextEdit(parent), m_link(NovoLinkDeCampo(this))
{
    m_link->ShowValue = [this](const QVariant &v) {
        m_showing = true;
        setPlainText(v.toString());
        m_showing = false;
    };
    m_link->ReadValue = [this] { return QVariant(toPlainText()); };
    m_link->SetEditable = [this](bool on) { setReadOnly(!on); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        Limitar();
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

void TDBMemoEx::Limitar()
{
    // A text column takes at most its length: what goes past it, typed or
    // pasted, is cut where it was put, and the operator is told.
    const data::Field *f = m_link->GetField();
    if (!f || f->DataType() != data::FieldType::String || f->Size() <= 0)
        return;
    const QString t = toPlainText();
    const int excesso = int(t.size()) - f->Size();
    if (excesso <= 0)
        return;
    QTextCursor c = textCursor();
    const int fim = c.position();
    // With a limit of 10, a text of 12 and the caret at 7, characters 5 and 6 go. With the caret
    // at 1 only one can go, and the end is cut below.
    const int inicio = qMax(0, fim - excesso);
    {
        // The cut changes the text too: unblocked, textChanged would run its handler again inside
        // itself.
        const QSignalBlocker bloqueio(this);
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (toPlainText().size() > f->Size()) // the caret was not behind the excess
            setPlainText(toPlainText().left(f->Size()));
    }
    MostrarAlerta(this, QStringLiteral("O campo aceita no máximo %1 caracteres.").arg(f->Size()));
}

void TDBMemoEx::focusOutEvent(QFocusEvent *e)
{
    m_link->Commit();
    QPlainTextEdit::focusOutEvent(e);
}
