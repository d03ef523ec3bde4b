/*
 * Typed, composed, pasted and dropped text passes through the filters that are switched on before
 * QLineEdit takes it. The paste paths meet in InsertPasted(), which filters, cuts to length and
 * inserts, while typed and composed characters are judged one at a time. Focus changes drive
 * DoEnter() and DoExit(), which remember the text on entry, set the changed flag and swap the
 * background. A derived edit gives its reason for refusing a text in Recusa(), which is asked on
 * Enter and by the two refusal helpers.
 */
#include "CustomEditEx.h"

#include "BalloonHint.h"
#include "Recusa.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

TCustomEditEx::TCustomEditEx(QWidget *parent) : QLineEdit(parent), m_decimalSeparator(QLocale().decimalPoint().at(0))
{
}

void TCustomEditEx::SetColorReadOnly(int cor)
{
    m_colorReadOnly = cor;
    if (isReadOnly())
        PaintState();
}

void TCustomEditEx::SetColor(int cor)
{
    m_color = cor;
    m_colorOriginal = cor;
    // While it has the focus the edit keeps its entry colour; DoExit() paints the new one.
    if (!hasFocus())
        PaintState();
}

void TCustomEditEx::SetReadOnlyEx(bool on)
{
    setReadOnly(on);
    PaintState();
}

void TCustomEditEx::PaintState()
{
    PintarFundo(this, isReadOnly() ? m_colorReadOnly : m_colorOriginal);
}

bool TCustomEditEx::WholeTextSelected() const
{
    const QString t = text();
    return !t.isEmpty() && selectedText() == t;
}

bool TCustomEditEx::AcceptDigit(QChar c, const TEstadoDigito &estado) const
{
    return RegraDigitoSimples(c, estado, m_decimalSeparator);
}

bool TCustomEditEx::AcceptTyped(QChar c) const
{
    // The range the character would replace: the selection, or an empty range at the caret.
    const qsizetype inicio = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype fim = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (m_numbersOnly && !AcceptDigit(c, {text(), WholeTextSelected(), inicio, fim}))
        return false;
    if (m_noEspecialChar && CaracterEspecial(c))
        return false;
    return true;
}

QString TCustomEditEx::FilterPaste(const QString &colado) const
{
    QString texto = colado;
    if (m_filtroCaracter)
        texto.removeIf([this](QChar c) { return !AcceptFiltro(c); });
    QString r;
    if (!m_numbersOnly && !m_noEspecialChar) {
        r = texto;
    } else {
        // Each character is judged against the text the paste has built so
        // far: what stays before the caret (or the selection it replaces),
        // the characters already taken, and what stays after.
        const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
        const int fim = hasSelectedText() ? selectionEnd() : cursorPosition();
        const QString antes = text().left(inicio), depois = text().mid(fim);
        // With "1234" in the edit and "23" selected, a pasted "56" is judged as 5 at position 1 of
        // "14" and, once 5 is taken, as 6 at position 2 of "154".
        for (QChar c : texto) {
            const qsizetype aqui = antes.size() + r.size();
            if (m_numbersOnly && (c.unicode() < 32 || !AcceptDigit(c, {antes + r + depois, false, aqui, aqui})))
                continue;
            if (m_noEspecialChar && CaracterEspecial(c))
                continue;
            r += c;
        }
    }
    // Capitals are made only in normal echo mode, so a password keeps its case.
    return m_upperCase && echoMode() == QLineEdit::Normal ? r.toUpper() : r;
}

void TCustomEditEx::InsertPasted(const QString &texto)
{
    if (isReadOnly())
        return;
    // A derived edit may switch on m_numbersOnly here, so this has to come before FilterPaste()
    // reads it.
    BeforeInput();
    QString filtrado = InterceptsPaste() ? FilterPaste(texto) : texto;
    // What does not fit the edit's length is cut, and the operator is told.
    const int cabe = maxLength() - int(text().size()) + int(selectedText().size());
    // The selection is about to be replaced, so it counts as room: with a limit of 10, 8
    // characters present and 3 of them selected, 5 fit.
    if (inputMask().isEmpty() && filtrado.size() > cabe) {
        filtrado.truncate(qMax(0, cabe));
        MostrarAlerta(
            this,
            QStringLiteral("O texto colado foi cortado: o campo aceita no máximo %1 caracteres.").arg(maxLength()));
    }
    // insert() also deletes the selection, so a paste filtered down to nothing still removes the
    // selected text.
    if (!filtrado.isEmpty() || hasSelectedText())
        insert(filtrado);
}

void TCustomEditEx::Paste()
{
    InsertPasted(QApplication::clipboard()->text(QClipboard::Clipboard));
}

QMenu *TCustomEditEx::CreateContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    if (!InterceptsPaste())
        return menu;
    const QString colar = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste") || (!colar.isEmpty() && a->text().contains(colar))) {
            // Without the disconnect the action would also run QLineEdit's own paste and insert
            // the unfiltered text.
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TCustomEditEx::Paste);
        }
    }
    return menu;
}

void TCustomEditEx::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !isReadOnly()) {
        // The event stops here, so returnPressed is not emitted for a refused text.
        if (const QString recusa = Recusa(); !recusa.isEmpty()) {
            MostrarAlerta(this, recusa);
            selectAll();
            e->accept();
            return;
        }
    }
    if (e->matches(QKeySequence::Paste) && InterceptsPaste()) {
        Paste();
        e->accept();
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).isPrint()) {
        BeforeInput();
        if ((m_filterTyping && !AcceptTyped(t.at(0))) || !AcceptFiltro(t.at(0))) {
            e->accept();
            return;
        }
        if (m_upperCase && echoMode() == QLineEdit::Normal && t.toUpper() != t) {
            // QLineEdit inserts the event's text, so the capital goes in through a copy of the
            // event, whose accepted state is handed back to the original.
            QKeyEvent maiuscula(e->type(), e->key(), e->modifiers(), t.toUpper(), e->isAutoRepeat(),
                                ushort(e->count()));
            QLineEdit::keyPressEvent(&maiuscula);
            e->setAccepted(maiuscula.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomEditEx::inputMethodEvent(QInputMethodEvent *e)
{
    // Dead keys and input methods can deliver text here without a key press, so the filters and
    // capitals are applied again to the committed text; the text still being composed passes
    // unchanged.
    if (!e->commitString().isEmpty() && (m_filterTyping || m_upperCase || m_filtroCaracter)) {
        QString aceito;
        for (QChar c : e->commitString())
            if ((!m_filterTyping || AcceptTyped(c)) && AcceptFiltro(c))
                aceito += c;
        if (m_upperCase && echoMode() == QLineEdit::Normal)
            aceito = aceito.toUpper();
        QInputMethodEvent filtrado(e->preeditString(), e->attributes());
        filtrado.setCommitString(aceito, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&filtrado);
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

void TCustomEditEx::DoEnter()
{
    m_colorOriginal = m_color;
    m_oldText = text();
    m_alterado = false;
    if (!isReadOnly() && m_colorSelection != clDefault)
        PintarFundo(this, m_colorSelection);
    if (SelectAllOnEnter())
        selectAll();
}

void TCustomEditEx::DoExit()
{
    m_alterado = text() != m_oldText;
    PaintState();
}

void TCustomEditEx::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Coming back from a popup menu is no new entry: DoEnter() would overwrite the text on entry
    // and lose the comparison DoExit() makes.
    if (e->reason() != Qt::PopupFocusReason)
        DoEnter();
}

void TCustomEditEx::focusOutEvent(QFocusEvent *e)
{
    // RecusarAoSair() reads the reason when called from DoExit(), so it is stored before and reset
    // after. The base handler comes last, so editingFinished is emitted once DoExit() has
    // finished.
    m_motivoSaida = e->reason();
    if (e->reason() != Qt::PopupFocusReason)
        DoExit();
    m_motivoSaida = Qt::OtherFocusReason;
    QLineEdit::focusOutEvent(e);
}

bool TCustomEditEx::RecusarAoSair()
{
    if (isReadOnly())
        return false;
    const QString recusa = Recusa();
    if (recusa.isEmpty())
        return false;
    // A look-up list or a box opening over the form takes the activation:
    // the text waits there, still refused, for the operator's return.
    if (m_motivoSaida != Qt::ActiveWindowFocusReason)
        RecusarComBalao(this, recusa);
    // Still a refusal when no balloon was shown, so a caller that commits only on false writes
    // nothing.
    return true;
}

bool TCustomEditEx::RecusarNaCaixa()
{
    if (isReadOnly())
        return false;
    const QString recusa = Recusa();
    if (recusa.isEmpty())
        return false;
    RecusarComCaixa(this, recusa);
    return true;
}

void TCustomEditEx::mouseReleaseEvent(QMouseEvent *e)
{
    // The event is consumed even when nothing is pasted, so QLineEdit cannot paste the selection
    // unfiltered. Deselecting first makes the text go in at the clicked position instead of
    // replacing what was selected.
    if (e->button() == Qt::MiddleButton && InterceptsPaste()) {
        QClipboard *cb = QApplication::clipboard();
        if (cb->supportsSelection() && !isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(e->position().toPoint()));
            InsertPasted(cb->text(QClipboard::Selection));
        }
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    // A release outside the edit is no click. The text is selected before Click is emitted, so a
    // handler finds it selected.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        if (SelectAllOnClick())
            selectAll();
        Q_EMIT Click();
    }
}

void TCustomEditEx::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TCustomEditEx::dropEvent(QDropEvent *e)
{
    if (InterceptsPaste() && e->mimeData()->hasText()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(e->position().toPoint()));
            InsertPasted(e->mimeData()->text());
        }
        // A copy is reported whatever action was proposed, so the drag's source is not told to
        // remove its text, even when a read-only edit took nothing.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return;
    }
    QLineEdit::dropEvent(e);
}
