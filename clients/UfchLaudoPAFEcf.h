// "Ficha do Laudo": a PAF-ECF software report of the client (number,
// developer, validity).
#pragma once

#include "UfchSubRegistroCliente.h"

class TfchLaudoPAFEcf : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchLaudoPAFEcf(QWidget *parent = nullptr);

    TDBEditEx *DBEdit1, *DBEdit2;
    TDBDateEditEx *DBDateEdit1;

protected:
    bool ValidaCampos() override;
};
