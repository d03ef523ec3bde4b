// The password change dialog of the logged-in operator.
#pragma once

#include <QDialog>

// Declares a dialog whose line edits and buttons are public pointers, null until something assigns
// them, with a save handler that can be called from outside.
class QLineEdit;
class QPushButton;

namespace acesso
{

class TUserControl;

class TfrmTrocaSenha : public QDialog
{
    Q_OBJECT
public:
    TfrmTrocaSenha(TUserControl *controle, bool forcada, QWidget *parent = nullptr);

    QLineEdit *EditAtual = nullptr;
    QLineEdit *EditNova = nullptr;
    QLineEdit *EditConfirma = nullptr;
    QPushButton *btGrava = nullptr;
    QPushButton *btCancel = nullptr;

    void btGravaClick();

private:
    // Has no default initialiser, unlike the widget pointers, so the constructor must set it.
    TUserControl *FControle;
};

} // namespace acesso
