// "Ficha Aditivo": an amendment of the client's contract, numbered by the operator.
#pragma once

#include "UfchSubRegistroCliente.h"

class TDBMemoEx;

class TfchAditivo : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchAditivo(QWidget *parent = nullptr);

    TDBEditEx *DBEdit1, *DBEdit2;
    TDBMemoEx *DBMemo1;
    TDBDateEditEx *DBDateEdit1;

protected:
    bool ValidaCampos() override;
};
