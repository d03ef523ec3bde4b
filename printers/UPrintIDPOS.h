// The Print ID (Epson's command set); feed lines only without a cutter receipt printer.
#pragma once

#include "UPosPrinter.h"

class TPrintIDPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TPrintIDPos();
    explicit TPrintIDPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
