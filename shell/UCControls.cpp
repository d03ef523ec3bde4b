/*
 * Disables the widgets and actions of a form that the current operator may not use. The program
 * installs one checker with SetVerificaDireito; TemDireito consults it, and Aplicar asks it about
 * each named child of the form.
 */
#include "UCControls.h"

#include <QAction>
#include <QWidget>

namespace
{

TVerificaDireito &Verificador()
{
    static TVerificaDireito verificador;
    return verificador;
}

} // namespace

void SetVerificaDireito(TVerificaDireito aVerificador)
{
    Verificador() = std::move(aVerificador);
}

bool TemDireito(const QString &aForm, const QString &aComponente)
{
    const TVerificaDireito &v = Verificador();
    // With no checker installed every component is allowed.
    return !v || v(aForm, aComponente);
}

TUCControls::TUCControls(QWidget *aForm) : QObject(aForm), FForm(aForm)
{
    setObjectName(QStringLiteral("UCControls1"));
}

// Only ever disables: running it again after a right is granted does not enable a control. Unnamed
// children and Qt's own "qt_" widgets are skipped, as there is no component name to check.
void TUCControls::Aplicar()
{
    const QString form = FForm->objectName();
    for (QWidget *w : FForm->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            !TemDireito(form, w->objectName()))
            w->setEnabled(false);
    for (QAction *a : FForm->findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !TemDireito(form, a->objectName()))
            a->setEnabled(false);
}
