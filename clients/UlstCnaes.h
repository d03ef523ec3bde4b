// "Lista de Cnaes": the activity-code catalogue. Record form TfchCnae.
#pragma once

#include "ULstCatalogo.h"

class TlstCnaes : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstCnaes(QWidget *parent = nullptr);
};
