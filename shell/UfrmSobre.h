// The about box: the system's name and picture, the office company the
// installation belongs to and the program's file version; "Versões" opens
// the release notes.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TEditEx;

class TfrmSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lblSistema = nullptr;
    TEditEx *edtEmpresa = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lbVersao = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BtnOk = nullptr;

    void FormShow();
    void BitBtn1Click();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
};
