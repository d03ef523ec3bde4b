// The Epson receipt printer.
#pragma once

#include "UPosPrinter.h"

class TEpsonPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TEpsonPos();
    explicit TEpsonPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
