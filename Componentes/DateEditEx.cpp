/*
 * Edits a date and time as text whose parts are found by character position. Typing, picked dates,
 * arrow steps and dates set from code all end in m_value, the answer callers read. ApplyValue
 * brings the text in line with a new value, while Typed only takes over what the text already
 * says. The arrow keys work in two halves: the press moves the cursor or is swallowed, and the
 * release selects a part or steps it, going by SelStart.
 */
#include "DateEditEx.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

// The parts of the text dd/mm/yyyy hh:nn:ss: start and length.
struct Parte {
    int Start, Length;
};
constexpr Parte Dia{0, 2}, Mes{3, 2}, Ano{6, 4}, Hora{11, 2}, Minutos{14, 2}, Segundos{17, 2};

} // namespace

TDateEditEx::TDateEditEx(QWidget *parent) : TCustomDateEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &TDateEditEx::Typed);
    connect(this, &TCustomDateEdit::Picked, this, [this](const QDateTime &v) { ApplyValue(v, true); });
    SetDate(QDate::currentDate());
}

void TDateEditEx::ApplyValue(const QDateTime &value, bool fire)
{
    m_value = value;
    // Two invalid values compare equal, so the second test is what wipes a half-typed text such as
    // 01/04 when the value set is none.
    if (TypedDateTime() != value || (!value.isValid() && !Blank()))
        ShowDateTime(value);
    Mark(false);
    if (fire)
        Q_EMIT Change();
}

void TDateEditEx::Typed()
{
    // The answer is what the text shows: a whole date that exists, or none.
    // An impossible date is marked at once; one still being typed when the
    // operator leaves.
    const QDateTime v = Blank() ? QDateTime() : TypedDateTime();
    Mark(!Blank() && !v.isValid() && hasAcceptableInput());
    // While a date is retyped, the first partial text turns the value into none and fires Change;
    // further partial texts equal m_value and fire nothing until the date is whole again.
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT Change();
}

void TDateEditEx::SetDate(const QDate &d)
{
    // The time held is kept: 14:30 stays 14:30 on the new day, and midnight is used when there was
    // no value. An invalid date clears the edit.
    SetDateTime(d.isValid() ? QDateTime(d, m_value.isValid() ? m_value.time() : QTime(0, 0)) : QDateTime());
}

void TDateEditEx::SetDateTime(const QDateTime &value)
{
    ApplyValue(value, m_activeChangeValue);
}

void TDateEditEx::SetColor(int cor)
{
    m_color = m_colorOriginal = cor;
    if (!isReadOnly())
        PintarFundo(this, cor);
}

void TDateEditEx::SetReadOnlyEx(bool on)
{
    setReadOnly(on);
    PintarFundo(this, on ? m_colorReadOnly : m_colorOriginal);
}

void TDateEditEx::SelectPart(int start, int length)
{
    m_nStart = start;
    m_nLength = length;
    setSelection(start, length);
}

int TDateEditEx::SelStart() const
{
    // A part selected by SelectPart leaves the cursor at its end: the day would answer 2, which
    // Step takes for the month, so the selection's start is used.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TDateEditEx::SelectPartAtClick(int s)
{
    if (s <= 1)
        SelectPart(Dia.Start, Dia.Length);
    else if (s <= 4)
        SelectPart(Mes.Start, Mes.Length);
    else if (s <= 9)
        SelectPart(Ano.Start, Ano.Length);
    else if (s <= 12) {
        // A text of 10 characters has no time, so a click at its end, position 10, selects the
        // year.
        if (text().size() > 10)
            SelectPart(Hora.Start, Hora.Length);
        else
            SelectPart(Ano.Start, Ano.Length);
    } else if (s <= 15)
        SelectPart(Minutos.Start, Minutos.Length);
    else if (s <= 19)
        SelectPart(Segundos.Start, Segundos.Length);
}

void TDateEditEx::Step(int sentido)
{
    QDateTime v = TypedDateTime();
    if (!v.isValid())
        v = m_value;
    if (!v.isValid())
        return;
    // The position picks the unit, and a step carries into the larger parts: 23:59 plus a minute
    // is the next day. A year is 12 calendar months, so 29/02/2024 goes up to 28/02/2025.
    const int s = SelStart();
    if (s <= 1)
        v = v.addDays(sentido);
    else if (s <= 4)
        v = v.addMonths(sentido); // calendar months: 31/01 + 1 gives 29/02 in a leap year
    else if (s <= 9)
        v = v.addMonths(12 * sentido);
    else if (s <= 12)
        v = v.addSecs(3600 * sentido);
    else if (s <= 15)
        v = v.addSecs(60 * sentido);
    else if (s <= 19)
        v = v.addMSecs(1000 * sentido);
    else
        return;
    // The operator's own change: it fires the change event.
    ApplyValue(v, true);
    // Selects the part again, because the next Up or Down goes by the selection's start.
    SelectPart(m_nStart, m_nLength);
}

void TDateEditEx::keyPressEvent(QKeyEvent *e)
{
    const bool semModificador = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        e->accept(); // applied when the key is released
        return;
    case Qt::Key_Left:
        if (semModificador) {
            // A selected part collapses to its start; otherwise one step back.
            setCursorPosition(hasSelectedText() ? selectionStart() : qMax(0, cursorPosition() - 1));
            e->accept();
            return;
        }
        break;
    case Qt::Key_Right:
        if (semModificador) {
            const int base = hasSelectedText() ? selectionStart() : cursorPosition();
            setCursorPosition(qMin(int(text().size()), base + 1));
            e->accept();
            return;
        }
        break;
    default:
        break;
    }
    TCustomDateEdit::keyPressEvent(e);
}

void TDateEditEx::keyReleaseEvent(QKeyEvent *e)
{
    TCustomDateEdit::keyReleaseEvent(e);
    // A held key sends repeated releases: Up and Down step on each of them, while Left and Right
    // select a part only on the real release.
    if (e->isAutoRepeat() && e->key() != Qt::Key_Up && e->key() != Qt::Key_Down)
        return;
    const int s = SelStart();
    switch (e->key()) {
    case Qt::Key_Left:
        // The press collapsed the selection to its start, so that position leads to the part
        // before: from the month, 3 gives the day; from the year, 6 gives the month.
        if (s == 0 || s == 3 || s == 4)
            SelectPart(Dia.Start, Dia.Length);
        else if (s >= 6 && s <= 9)
            SelectPart(Mes.Start, Mes.Length);
        else if (s == 11 || s == 12)
            SelectPart(Ano.Start, Ano.Length);
        else if (s == 14 || s == 15)
            SelectPart(Hora.Start, Hora.Length);
        else if (s == 17 || s == 18)
            SelectPart(Minutos.Start, Minutos.Length);
        break;
    case Qt::Key_Right:
        // The press went one past the part's start: from the day, 1 gives the month; from the
        // month, 4 gives the year; from the year, 7 gives the hour.
        if (s == 0 || s == 1 || s == 3)
            SelectPart(Mes.Start, Mes.Length);
        else if (s == 4 || s == 6 || s == 10)
            SelectPart(Ano.Start, Ano.Length);
        else if (s == 7 || s == 8 || s == 9 || s == 11)
            SelectPart(Hora.Start, Hora.Length);
        else if (s == 12 || s == 14)
            SelectPart(Minutos.Start, Minutos.Length);
        else if (s == 15 || s == 17 || s == 18 || s == 19)
            SelectPart(Segundos.Start, Segundos.Length);
        break;
    case Qt::Key_Up:
        if (!isReadOnly())
            Step(1);
        break;
    case Qt::Key_Down:
        if (!isReadOnly())
            Step(-1);
        break;
    default:
        break;
    }
}

void TDateEditEx::mouseReleaseEvent(QMouseEvent *e)
{
    TCustomDateEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        SelectPartAtClick(SelStart());
}

void TDateEditEx::focusInEvent(QFocusEvent *e)
{
    TCustomDateEdit::focusInEvent(e);
    m_colorOriginal = m_color;
    // Comes after the base handler, since QLineEdit sets a cursor or selection of its own on
    // focus.
    SelectPart(Dia.Start, Dia.Length);
}

void TDateEditEx::focusOutEvent(QFocusEvent *e)
{
    if (!Blank() && !TypedDateTime().isValid())
        Mark(true);
    PintarFundo(this, isReadOnly() ? m_colorReadOnly : m_colorOriginal);
    TCustomDateEdit::focusOutEvent(e);
    SelectPart(Dia.Start, Dia.Length);
}
