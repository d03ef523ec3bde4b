// The Tanca (Epson's command set) receipt printer.
#pragma once

#include "UPosPrinter.h"

class TTancaPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TTancaPos();
    explicit TTancaPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
