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

    // The calendar popup (created on first use) and its two buttons.
    QFrame *Popup();
    void OpenCalendar();

Q_SIGNALS:
    // The operator picked a value in the calendar.
    void Picked(const QDateTime &value);

protected:
    QAction *m_dropButton;

private:
    TDateEditKind m_kind = TDateEditKind::Date;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};
