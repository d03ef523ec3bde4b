// The Star receipt printer.
#pragma once

#include "UPosPrinter.h"

class TStarPOS : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TStarPOS();
    explicit TStarPOS(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
