// "Setores": the name of an office sector.
#pragma once

#include "UfchBase.h"

class TfchSetores : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchSetores(QWidget *parent = nullptr);
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEdit1;
};
