// The opening form: the product picture, the vendor's contact lines and the
// status line that the start-up writes to.
#pragma once

#include <QWidget>

class QLabel;

class TfrmAbertura : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAbertura(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // the status line
};

extern TfrmAbertura *frmAbertura;
