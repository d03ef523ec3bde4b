// "Lista de Regimes Fiscais": the fiscal regimes, opened from the main menu. Record form TfchRegimesFiscais.
#pragma once

#include "ULstCatalogo.h"

class TlstRegimesFiscais : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstRegimesFiscais(QWidget *parent = nullptr);
};
