// The list of mail-merge letter templates; its record form is TfchMontaMalaDireta.
#pragma once

#include "ULstCatalogo.h"

class TlstMontaMalaDireta : public TlstCatalogo
{
    Q_OBJECT
public:
    explicit TlstMontaMalaDireta(QWidget *parent = nullptr);
};
