// The Elgin (Epson's command set) receipt printer.
#pragma once

#include "UPosPrinter.h"

class TElginPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TElginPos();
    explicit TElginPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
