// The Diebold receipt printer.
#pragma once

#include "UPosPrinter.h"

class TDieboldPOS : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TDieboldPOS();
    explicit TDieboldPOS(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
