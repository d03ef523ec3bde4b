// "Ficha Divisão dos Sócios": a profit division to one of the client's partners
// (value and date). Saved without notice lines.
#pragma once

#include "UfchSubRegistroCliente.h"

class TfchSocioDivisao : public TfchSubRegistroCliente
{
    Q_OBJECT
public:
    explicit TfchSocioDivisao(QWidget *parent = nullptr);

    // Picks one of the client's partners.
    void btnSocioClick();

    TDBButtonEditEx *btnSocio;
    TDBEditEx *DBEdit1;
    TDBDateEditEx *DBDateEdit1;
};
