/*
 * Climbs from an object to its nearest widget, then through the parents to the first MDI child or
 * top-level window.
 */
#include "Janela.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace ui
{

QWidget *JanelaDe(const QObject *aControle)
{
    const QObject *o = aControle;
    while (o && !o->isWidgetType())
        o = o->parent();
    auto *w = const_cast<QWidget *>(static_cast<const QWidget *>(o));
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

} // namespace ui
