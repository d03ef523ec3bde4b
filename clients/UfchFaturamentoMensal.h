// "Ficha de Valores da Competência": one month's figures of the client. The
// month is stored as its first day, so it always falls inside the periods
// the list filters by. A new month belongs to the client of the list the form
// was opened from (else the client current when it opened), whatever the
// client list shows by the time it is saved; an edited month keeps its own.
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

    // The client a new month is stored on (0: none).
    qint64 Cliente() const { return FCliente; }

private:
    qint64 FCliente = 0;
};
