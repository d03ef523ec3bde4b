#include "LegendaDoFormulario.h"

#include <QLabel>
#include <QWidget>

QString LegendaDoFormulario(const QWidget *controle)
{
    for (const QWidget *w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return {};
}

QString RotuloDoControle(const QWidget *controle)
{
    for (const QLabel *l : controle->window()->findChildren<QLabel *>())
        if (l->buddy() == controle && !l->text().isEmpty()) {
            QString t = QString(l->text()).remove(QLatin1Char('&')).trimmed();
            if (t.endsWith(QLatin1Char(':')))
                t.chop(1);
            return t.trimmed();
        }
    return {};
}
