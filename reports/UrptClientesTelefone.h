// "Agenda Telefônica": the clients' three telephone numbers.
#pragma once

#include "UrptFiltroClientes.h"

class TrptClienteTelefone : public TrptFiltroClientes
{
    Q_OBJECT
public:
    explicit TrptClienteTelefone(QWidget *parent = nullptr);

protected:
    void Linhas(QStringList &aLinhas, QVariantMap &aValores) override;
};
