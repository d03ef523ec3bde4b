// "Ficha de Valores da Competência": one month's figures of the client. The
// month is stored as its first day, so it always falls inside the periods
// the list filters by.
#pragma once

#include "UfchBase.h"

class QDateEdit;
class TDBMemoEx;

class TfchFaturamentoMensal : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchFaturamentoMensal(QWidget *parent = nullptr);

    void FormCreate() override;
    void BtnOkClick(QObject *Sender);

    QDateEdit *dtpMes;
    TDBEditEx *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5, *DBEdit6;
    TDBMemoEx *DBMemo1;
};
