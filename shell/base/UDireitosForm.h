// The rights of the logged operator on a form's controls. Whoever knows the
// rights (the access-control layer) installs a verifier that answers, by the
// form's and the control's object names, whether the operator may use it;
// until then everything is allowed. TDireitosForm applies the answers to a form:
// a control without the right is disabled, never hidden.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// True when the logged operator may use the component of the form.
using TVerificaDireitoForm = std::function<bool(const QString &aForm, const QString &aComponente)>;

// Installs the verifier; an empty one allows everything again.
void SetVerificaDireitoForm(TVerificaDireitoForm aVerificador);
bool TemDireitoForm(const QString &aForm, const QString &aComponente);

// Why the logged operator may not use the component, and who can grant it;
// empty when it may (or when nobody installed an explanation).
using TExplicaDireitoForm = std::function<QString(const QString &aForm, const QString &aComponente)>;
void SetExplicaDireitoForm(TExplicaDireitoForm aExplicacao);
QString FaltaDireitoForm(const QString &aForm, const QString &aComponente);

class TDireitosForm : public QObject
{
    Q_OBJECT
public:
    explicit TDireitosForm(QWidget *aForm);

    // Disables every named control and action of the form the operator has no
    // right to. The form's name is its object name (the form opener's class name).
    void Aplicar();

private:
    QWidget *FForm;
};
