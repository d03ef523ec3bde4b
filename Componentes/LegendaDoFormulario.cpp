#include "LegendaDoFormulario.h"

#include <QWidget>

QString LegendaDoFormulario(const QWidget *controle)
{
    for (const QWidget *w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->windowTitle().isEmpty())
            return w->windowTitle();
    return {};
}
