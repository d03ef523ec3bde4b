// The Daruma (ESC/POS, code page 1252) receipt printer.
#pragma once

#include "UPosPrinter.h"

class TDarumaPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TDarumaPos();
    explicit TDarumaPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
