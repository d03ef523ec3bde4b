/*
 * Each button is a trailing action of the line edit with its caption drawn as a 16 by 16 icon, and
 * triggering it emits ButtonClick with its position.
 */
#include "ButtonEditEx.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

namespace
{

QIcon IconeDoTexto(const QString &texto, const QWidget *w)
{
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setPen(w->palette().color(QPalette::ButtonText));
    p.drawText(px.rect(), Qt::AlignCenter, texto);
    return QIcon(px);
}

} // namespace

TButtonEditEx::TButtonEditEx(QWidget *parent) : TCustomEditEx(parent)
{
    AddButton(QStringLiteral("..."));
}

int TButtonEditEx::AddButton(const QString &caption)
{
    auto *a = new QAction(IconeDoTexto(caption, this), caption, this);
    // Taken before the append and captured by value: the constructor's button is 0, the next 1.
    const int index = int(m_buttons.size());
    m_buttons.append(a);
    addAction(a, QLineEdit::TrailingPosition);
    connect(a, &QAction::triggered, this, [this, index] { Q_EMIT ButtonClick(index); });
    return index;
}
