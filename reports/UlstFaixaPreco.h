// "Lista de Faixa de Preços": the contract price bands, each a percentage of
// the minimum wage, with "Recalcular Contratos". Record form TfchFaixaPreco.
#pragma once

#include "ULstCatalogo.h"

class TlstFaixaPreco : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstFaixaPreco(QWidget *parent = nullptr);

    QPushButton *Button1;
    // Shows the recalculation dialog modally.
    void Button1Click();
};
