/*
 * A masked line edit for a date, with or without time, that turns its text into a QDateTime and
 * back. Leaving it with an invalid entry marks it at once and queues a refusal, which shows the
 * warning and takes the focus back. The arrow opens a calendar built on first use, and a choice
 * there leaves through the Picked signal. The kind drives the mask, the parsing and the minimum
 * width together, so it is changed through SetKind.
 */
#include "CustomDateEdit.h"

#include "UMensagem.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TCustomDateEdit::TCustomDateEdit(QWidget *parent)
    : QLineEdit(parent), m_dropButton(new QAction(this)), m_mark(new QAction(this))
{
    m_mark->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
    m_mark->setToolTip(InvalidText());
    m_mark->setText(InvalidText());
    m_mark->setVisible(false);
    addAction(m_mark, QLineEdit::TrailingPosition);
    m_dropButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    addAction(m_dropButton, QLineEdit::TrailingPosition);
    connect(m_dropButton, &QAction::triggered, this, &TCustomDateEdit::OpenCalendar);
    SetKind(TDateEditKind::Date);
}

QString TCustomDateEdit::Format(TDateEditKind kind)
{
    return kind == TDateEditKind::Date ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss");
}

QSize TCustomDateEdit::minimumSizeHint() const
{
    // The edit's own size hint is the room of 17 "x" beside its frame,
    // margins and buttons: the same room for the widest date instead.
    QSize s = QLineEdit::minimumSizeHint();
    // The sample follows the current kind, so the time takes up room only when it is shown.
    const QString amostra = QDateTime(QDate(2088, 12, 28), QTime(23, 58, 58)).toString(Format(m_kind));
    const QFontMetrics m = fontMetrics();
    s.setWidth(qMax(s.width(), QLineEdit::sizeHint().width() - 17 * m.horizontalAdvance(QLatin1Char('x')) +
                                   m.horizontalAdvance(amostra) + 1));
    return s;
}

void TCustomDateEdit::SetKind(TDateEditKind kind)
{
    // Read under the old kind, before the mask changes. Going to Date, 05/03/2024 14:30:00 becomes
    // 05/03/2024; going back, the time is 00:00:00.
    const QDateTime atual = TypedDateTime();
    m_kind = kind;
    setInputMask(kind == TDateEditKind::Date ? QStringLiteral("99/99/9999;_")
                                             : QStringLiteral("99/99/9999 99:99:99;_"));
    ShowDateTime(atual);
}

QDateTime TCustomDateEdit::TypedDateTime() const
{
    // The displayed text keeps the mask's blanks in place, so a half-typed 05/03/20__ fails to
    // parse and gives an invalid value.
    const QString t = displayText();
    if (m_kind == TDateEditKind::Date) {
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    return QDateTime::fromString(t, Format(m_kind));
}

void TCustomDateEdit::ShowDateTime(const QDateTime &value)
{
    setText(value.isValid() ? value.toString(Format(m_kind)) : QString());
}

bool TCustomDateEdit::Blank() const
{
    // Separators and mask blanks are not digits, so an untouched mask counts as blank while a
    // single typed digit does not.
    for (QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

void TCustomDateEdit::Mark(bool invalid)
{
    m_invalid = invalid;
    m_mark->setVisible(invalid);
}

bool TCustomDateEdit::RefuseInvalid()
{
    // Cleared first, so a refusal queued by focusOutEvent does not show the message again after a
    // direct call.
    m_refusalPending = false;
    if (!TypedInvalid())
        return false;
    Mark(true);
    ExibirMensagem(InvalidText(), QStringLiteral("Aviso"), ui::MbIconWarning);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return true;
}

void TCustomDateEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    const Qt::FocusReason r = e->reason();
    // Opening a popup or switching windows is not leaving the field, so neither brings up the
    // warning.
    if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || isReadOnly() || !TypedInvalid())
        return;
    Mark(true);
    m_refusalPending = true;
    // Waits until the focus change is complete, since taking the focus back inside the event would
    // interfere with it. By then the edit may be hidden or disabled, or the refusal already made,
    // hence the checks.
    QTimer::singleShot(0, this, [this] {
        if (m_refusalPending && isVisible() && isEnabled())
            RefuseInvalid();
        m_refusalPending = false;
    });
}

QFrame *TCustomDateEdit::Popup()
{
    if (m_popup)
        return m_popup;
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    auto *hoje = new QPushButton(QStringLiteral("Hoje"), m_popup);
    hoje->setObjectName(QStringLiteral("btnToday"));
    auto *agora = new QPushButton(QStringLiteral("Agora"), m_popup);
    agora->setObjectName(QStringLiteral("btnNow"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(hoje);
    botoes->addWidget(agora);
    auto *layout = new QVBoxLayout(m_popup);
    layout->addWidget(m_calendar);
    layout->addLayout(botoes);
    // The popup closes before the signal goes out, so receivers run with the calendar gone. The
    // edit's text is not written here.
    auto escolher = [this](const QDateTime &v) {
        m_popup->hide();
        Q_EMIT Picked(v);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, escolher](QDate d) {
        const QDateTime atual = TypedDateTime();
        // Clicking a day keeps the typed time: with 14:30:00 in the field, the new day also gets
        // 14:30:00. Without a valid entry it is midnight.
        escolher(QDateTime(d, atual.isValid() ? atual.time() : QTime(0, 0)));
    });
    connect(hoje, &QPushButton::clicked, this, [escolher] { escolher(QDateTime(QDate::currentDate(), QTime(0, 0))); });
    connect(agora, &QPushButton::clicked, this, [escolher] {
        const QDateTime agora = QDateTime::currentDateTime();
        // Rebuilt from whole seconds to drop the milliseconds, which the format does not show.
        escolher(QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())));
    });
    return m_popup;
}

void TCustomDateEdit::OpenCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Must come before m_calendar is used, because the first call creates it.
    QFrame *p = Popup();
    const QDateTime atual = TypedDateTime();
    m_calendar->setSelectedDate(atual.isValid() ? atual.date() : QDate::currentDate());
    p->adjustSize();
    // The popup is a window of its own, so it needs screen coordinates: its corner goes to the
    // edit's bottom left.
    p->move(mapToGlobal(QPoint(0, height())));
    p->show();
}
