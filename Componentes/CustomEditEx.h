// The line edit every in-house text edit derives from: focus and read-only
// colours, the changed flag with the text on entry, upper-case input and the
// digits-only and no-punctuation filters, applied to typed characters and to
// every way text can be pasted (keyboard, context menu, middle click, drop).
// Pasting filters what goes into the edit and never touches the clipboard.
#pragma once

#include "Cores.h"
#include "FiltroEntrada.h"

#include <QLineEdit>
#include <functional>

class QMenu;

class TCustomEditEx : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCustomEditEx(QWidget *parent = nullptr);

    QChar DecimalSeparator() const { return m_decimalSeparator; }
    int ColorSelection() const { return m_colorSelection; }
    void SetColorSelection(int cor) { m_colorSelection = cor; }
    int ColorReadOnly() const { return m_colorReadOnly; }
    void SetColorReadOnly(int cor);
    // The style's colour: the background the control returns to.
    int Color() const { return m_color; }
    void SetColor(int cor);
    int ColorOriginal() const { return m_colorOriginal; }
    bool NumbersOnly() const { return m_numbersOnly; }
    void SetNumbersOnly(bool on) { m_numbersOnly = on; }
    bool NoEspecialChar() const { return m_noEspecialChar; }
    void SetNoEspecialChar(bool on) { m_noEspecialChar = on; }
    // A form's own filter of the characters the control takes (its KeyPress),
    // on top of the control's rules: applied to typed and to pasted text.
    // Empty: none.
    using TFiltroCaracter = std::function<bool(QChar)>;
    void SetFiltroCaracter(TFiltroCaracter filtro) { m_filtroCaracter = std::move(filtro); }
    bool Alterado() const { return m_alterado; }
    QString OldText() const { return m_oldText; }
    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

    // Pastes the clipboard's text through the control's filters.
    void Paste();
    // Inserts text at the caret (over the selection) as a paste would.
    void InsertPasted(const QString &texto);
    // The standard context menu, its paste going through the filters.
    QMenu *CreateContextMenu();

Q_SIGNALS:
    // The control was clicked (after its own click handling).
    void Click();

protected:
    // What the control does with its own input, set by each control.
    bool m_upperCase = false;    // typed and pasted letters become capitals
    bool m_filterTyping = false; // the filters apply to typed characters
    bool m_filterPaste = false;  // the filters apply to pasted text
    bool m_selectOnClick = true; // a click selects the whole text

    // The digit rule of the control (the plain rule unless replaced).
    virtual bool AcceptDigit(QChar c, const TEstadoDigito &estado) const;
    // Called before a key or a paste is judged (data-aware edits look at their field).
    virtual void BeforeInput() {}
    // The text a paste inserts.
    virtual QString FilterPaste(const QString &texto) const;
    virtual bool SelectAllOnEnter() const { return true; }
    virtual bool SelectAllOnClick() const { return m_selectOnClick; }
    // Entering and leaving (focus moving to a popup menu is neither).
    virtual void DoEnter();
    virtual void DoExit();
    // Why the text cannot be taken as it stands (a whole number holding
    // "12.5"); empty when it can. Enter does not pass such a text on.
    virtual QString Recusa() const { return {}; }
    // Leaving with a refused text: the balloon says why and the focus comes
    // back, unless the window only lost the activation. True when refused.
    bool RecusarAoSair();
    // A save stopped at a refused text: said in a box, the focus back. True
    // when refused.
    bool RecusarNaCaixa();

    bool WholeTextSelected() const;
    bool AcceptTyped(QChar c) const;
    bool InterceptsPaste() const { return m_filterPaste || m_upperCase || m_filtroCaracter || maxLength() < 32767; }
    // The form's filter takes the character (true without a filter).
    bool AcceptFiltro(QChar c) const { return !m_filtroCaracter || m_filtroCaracter(c); }
    void PaintState();

    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

    QChar m_decimalSeparator;
    int m_colorSelection = CorSelecaoPadrao;
    int m_colorReadOnly = CorSomenteLeituraPadrao;
    int m_color = clDefault;
    int m_colorOriginal = clDefault;
    bool m_numbersOnly = false;
    bool m_noEspecialChar = false;
    bool m_alterado = false;
    QString m_oldText;
    TFiltroCaracter m_filtroCaracter;
    // Why the focus left, while DoExit runs.
    Qt::FocusReason m_motivoSaida = Qt::OtherFocusReason;
};
