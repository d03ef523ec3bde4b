// "Clientes por Tributação": the companies and CEI registrations among the
// clients with their four fiscal regimes, narrowed by city, status, regimes
// and the responsible employee or sector.
#pragma once

#include "UrptFiltroClientes.h"

class TrptClienteTributacao : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptClienteTributacao(QWidget *parent = nullptr);

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
};
