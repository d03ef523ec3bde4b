// "Lista de Setores": the office's sectors; a sector's first letter decides its operators' sector kind. Record form
// TfchSetores.
#pragma once

#include "ULstCatalogo.h"

class TlstSetores : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstSetores(QWidget *parent = nullptr);
};
