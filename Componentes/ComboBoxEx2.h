// The drop-down list of choice items ("[code] text"): finds and selects items
// by their bracketed code, and a selection set from code fires the change
// event only when ActiveChangeIndex is on. The list opens with no item
// highlighted and, closed without a choice, gives the former selection back.
#pragma once

#include <QComboBox>
#include <functional>

class TComboBoxEx2 : public QComboBox
{
    Q_OBJECT
public:
    explicit TComboBoxEx2(QWidget *parent = nullptr);

    QStringList Items() const;
    // Fixed items: no source is read again for them.
    void SetItems(const QStringList &items);
    // Never narrower than its longest item, whatever room its row leaves: a
    // filter showing "Suporte [" names no one. For lists filled at run time;
    // kept whenever the items are read again.
    void MostrarItensInteiros();

    // The items of a catalogue (operators, sectors, taxes...): read now, and
    // read again when the operator opens the list or enters the control and
    // when a code asked for is not among them, so an entry another window
    // stored meanwhile is offered. The selection stays on its code, silently:
    // a reread that keeps it fires no signal at all. A source that cannot be
    // read (the server away) leaves the items as they are, said once until a
    // read works again.
    using TFonteItens = std::function<QStringList()>;
    void SetFonte(TFonteItens fonte);
    bool TemFonte() const { return bool(m_fonte); }
    // Reads the source again (nothing without one).
    void Reler();

    int ItemIndex() const { return currentIndex(); }
    // The item-index setter: silent unless ActiveChangeIndex is on.
    void SetItemIndex(int index);

    bool ActiveChangeIndex() const { return m_activeChangeIndex; }
    void SetActiveChangeIndex(bool on) { m_activeChangeIndex = on; }
    bool AutoDrop() const { return m_autoDrop; }
    void SetAutoDrop(bool on) { m_autoDrop = on; }
    bool UseMouseWheel() const { return m_useMouseWheel; }
    void SetUseMouseWheel(bool on) { m_useMouseWheel = on; }
    // Changed only through the list: while it is closed, keys that would
    // move the selection (arrows, letters, Home, End, pages, blank) are
    // swallowed unless Alt is held or the key is F4, which open it.
    bool SomentePelaLista() const { return m_somentePelaLista; }
    void SetSomentePelaLista(bool on) { m_somentePelaLista = on; }

    // The code of the current text as text, or the integer -1 when it has no "]".
    QVariant GetCode() const;
    // The current text without its code.
    QString GetText() const;
    // Selects the first item whose code equals the value's text; defaultIndex
    // when none does or the value is null. Answers whether the code was found.
    bool SetIndexByCode(const QVariant &value, int defaultIndex);
    // Empties text and items (and forgets the source) without firing the change event.
    void Clear();

    // The code of an item: between the first "[" and the first "]" (from the
    // start without "["); empty when there is no "]".
    static QString CodeOf(const QString &item);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The editor's change event: the operator's choices and, with
    // ActiveChangeIndex on, selections set from code.
    void Change();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    bool m_activeChangeIndex = false;
    bool m_autoDrop = false;
    bool m_useMouseWheel = false;
    bool m_somentePelaLista = false;
    bool m_mouseOver = false;
    bool m_silent = false;
    bool m_itensInteiros = false; // MostrarItensInteiros asked
    bool m_popupOpen = false;
    bool m_releituraFalhou = false; // the last Reler could not read the source (already said)
    int m_index = -1;               // the selection when the list opened
    bool m_activeIndexOld = false;
    TFonteItens m_fonte;

    int IndexOfCode(const QString &codigo) const;
    void CarregarItens(const QStringList &items);
};
