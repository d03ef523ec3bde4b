// "Ficha de Faixa de Preço": a band's description and its percentage of the minimum wage.
#pragma once

#include "UfchBase.h"

class TfchFaixaPreco : public TfchBase
{
    Q_OBJECT
public:
    explicit TfchFaixaPreco(QWidget *parent = nullptr);
    // Refuses an empty description and a percentage that is not above zero.
    void BtnOkClick(QObject *Sender);

    TDBEditEx *DBEditEx1, *DBEditEx2;
};
