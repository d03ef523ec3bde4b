// "Ficha do Cnae": an activity code, typed by the operator, and its description.
#pragma once

#include "UfchBase.h"

class TfchCnae : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchCnae(QWidget *parent = nullptr);
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEdit1, *DBEdit2;
};
