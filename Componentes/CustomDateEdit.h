// The date editor the date controls build on: a masked line edit laid out as
// dd/mm/yyyy (and hh:nn:ss when it shows the time) with a calendar popup that
// has "Hoje" and "Agora" buttons.
#pragma once

#include <QDateTime>
#include <QLineEdit>

class QAction;
class QCalendarWidget;
class QFrame;

enum class TDateEditKind { Date, DateTime };

class TCustomDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCustomDateEdit(QWidget *parent = nullptr);

    TDateEditKind Kind() const { return m_kind; }
    void SetKind(TDateEditKind kind);

    // The date and time the text holds (invalid when the text is no date).
    QDateTime TypedDateTime() const;
    // Writes a value into the text (an invalid value empties it).
    void ShowDateTime(const QDateTime &value);
    static QString Format(TDateEditKind kind);

    // No digit typed: the operator cleared the date.
    bool Blank() const;
    // The text holds digits that make no date (impossible, 31/02/2024, or
    // partial, 01/04): it is marked and its date is never used.
    bool Invalid() const { return m_invalid; }
    // The error mark's text.
    static QString InvalidText() { return QStringLiteral("Data inválida"); }
    QAction *ErrorMark() const { return m_mark; }
    // Digits typed that make no date (an impossible or a half-typed one).
    bool TypedInvalid() const { return !Blank() && !TypedDateTime().isValid(); }
    // Refuses a date that does not exist: marks the edit, says "Data inválida"
    // and puts the focus back on it. True when it refused.
    bool RefuseInvalid();

    // The calendar popup (created on first use) and its two buttons.
    QFrame *Popup();
    void OpenCalendar();

    // Never narrower than its date and its buttons: a squeezed form cuts
    // the room around a date, not its digits.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The operator picked a value in the calendar.
    void Picked(const QDateTime &value);

protected:
    void Mark(bool invalid);
    // Leaving the edit (not for a popup or another window) with a date that
    // does not exist: the refusal follows once the focus has moved, unless a
    // save refused it first.
    void focusOutEvent(QFocusEvent *e) override;

    QAction *m_dropButton;

private:
    QAction *m_mark;
    bool m_invalid = false;
    bool m_refusalPending = false;
    TDateEditKind m_kind = TDateEditKind::Date;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};
