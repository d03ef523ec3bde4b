// The ESC/POS sent raw to a print queue (the printer name) receipt printer.
#pragma once

#include "UPosPrinter.h"

class TSpoolerACBr : public TPosPrinter
{
public:
    // The printer name of the workstation's configuration (key "impressora").
    TSpoolerACBr();
    explicit TSpoolerACBr(const QString &Impressora);

private:
    void Configurar(const QString &Impressora);
};
