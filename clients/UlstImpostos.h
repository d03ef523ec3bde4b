// "Lista de Impostos": the tax catalogue. Record form TfchImpostos.
#pragma once

#include "ULstCatalogo.h"

class TlstImpostos : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstImpostos(QWidget *parent = nullptr);
};
