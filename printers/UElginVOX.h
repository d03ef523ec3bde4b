// The Elgin VOX receipt printer.
#pragma once

#include "UPosPrinter.h"

class TElginVOX : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TElginVOX();
    explicit TElginVOX(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
