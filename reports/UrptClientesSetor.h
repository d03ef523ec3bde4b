// "Clientes por Setor": each client company with its sectors and the
// responsible employee in each; a company without any prints its name alone.
#pragma once

#include "UrptFiltroClientes.h"

class TrptClienteSetor : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptClienteSetor(QWidget *parent = nullptr);

    TDetalheRelatorio *zqResponsaveis;
    void DetailBand1BeforePrint();

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
};
