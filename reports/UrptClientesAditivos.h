// "Aditivos por Clientes": each client company with its contract amendments;
// a company without amendments prints its name line alone.
#pragma once

#include "UrptFiltroClientes.h"

class TrptAditivosClientes : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptAditivosClientes(QWidget *parent = nullptr);

    TDetalheRelatorio *zqAditivos;
    void DetailBand1BeforePrint();

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
};
