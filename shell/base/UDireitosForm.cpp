/*
 * Holds two replaceable functions, one that answers whether a right exists and one that explains
 * its lack, and applies the first to a form's controls. Both are shared by the whole program, so
 * installing one affects every later question.
 */
#include "UDireitosForm.h"

#include <QAction>
#include <QWidget>

namespace
{

TVerificaDireitoForm &Verificador()
{
    // Created on first use, so it can be installed or asked at any point of the start-up.
    static TVerificaDireitoForm verificador;
    return verificador;
}

TExplicaDireitoForm &Explicacao()
{
    static TExplicaDireitoForm explicacao;
    return explicacao;
}

} // namespace

void SetExplicaDireitoForm(TExplicaDireitoForm aExplicacao)
{
    Explicacao() = std::move(aExplicacao);
}

QString FaltaDireitoForm(const QString &aForm, const QString &aComponente)
{
    const TExplicaDireitoForm &e = Explicacao();
    return e ? e(aForm, aComponente) : QString(); // empty, by its own word, when the operator may
}

void SetVerificaDireitoForm(TVerificaDireitoForm aVerificador)
{
    Verificador() = std::move(aVerificador);
}

bool TemDireitoForm(const QString &aForm, const QString &aComponente)
{
    const TVerificaDireitoForm &v = Verificador();
    return !v || v(aForm, aComponente);
}

TDireitosForm::TDireitosForm(QWidget *aForm) : QObject(aForm), FForm(aForm)
{
    setObjectName(QStringLiteral("UCControls1"));
}

// Only takes away: a control disabled here is not enabled by a later call, and controls created
// afterwards need a new one.
void TDireitosForm::Aplicar()
{
    const QString form = FForm->objectName();
    // Searches all levels below the form. Unnamed widgets and Qt's internal "qt_" ones cannot have
    // a right assigned, so they are passed over.
    for (QWidget *w : FForm->findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            !TemDireitoForm(form, w->objectName()))
            w->setEnabled(false);
    for (QAction *a : FForm->findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !TemDireitoForm(form, a->objectName()))
            a->setEnabled(false);
}
