// The log-in window: an MDI child of the main window (class name
// "TfrmLoginWindow") that stays open until an operator logs in.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace acesso
{

class TUserControl;

class TfrmLoginWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLoginWindow(TUserControl *controle, QWidget *parent = nullptr);

    QLineEdit *EditUsuario = nullptr;
    QLineEdit *EditSenha = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *BtCancela = nullptr;
    QPushButton *lbEsqueci = nullptr;

    void Focar();
    void btOKClick();
    void BtCancelaClick();
    void lbEsqueciClick();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Fechar();

    TUserControl *FControle;
    bool FFechando = false;
};

} // namespace acesso
