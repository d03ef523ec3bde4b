/*
 * An alert runs from MostrarAlerta through Balao to ShowAt, which fills, sizes, places and shows
 * the balloon and starts the timer that hides it. All alerts share one widget, so a new one
 * replaces whatever text is still on screen.
 */
#include "BalloonHint.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TBalloonHint::TBalloonHint(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_title(new QLabel(this)), m_description(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("BalloonHint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    QFont negrito = m_title->font();
    negrito.setBold(true);
    m_title->setFont(negrito);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
}

QString TBalloonHint::Title() const
{
    return m_title->text();
}
QString TBalloonHint::Description() const
{
    return m_description->text();
}

void TBalloonHint::ShowAt(const QString &title, const QString &description, const QPoint &ponta, int hideAfterMs)
{
    m_title->setText(title);
    m_description->setText(description);
    m_ponta = ponta;
    // The size must follow the new texts before the move, because centring uses width(): a 200
    // pixel balloon for x = 500 starts at 400.
    adjustSize();
    move(ponta.x() - width() / 2, ponta.y());
    show();
    raise();
    // Starting a running timer restarts it, so a second alert gets its full time.
    m_timer->start(hideAfterMs);
}

TBalloonHint &Balao()
{
    // The pointer turns null if the balloon is destroyed, and the next call then builds another.
    static QPointer<TBalloonHint> balao;
    if (!balao)
        balao = new TBalloonHint;
    return *balao;
}

void MostrarAlerta(QWidget *controle, const QString &mensagem)
{
    QApplication::beep();
    Balao().ShowAt(QStringLiteral("Alerta"), mensagem,
                   controle->mapToGlobal(QPoint(controle->width() / 2, controle->height())), 2000);
}
