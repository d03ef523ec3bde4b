// The G-Printer receipt printer.
#pragma once

#include "UPosPrinter.h"

class TGPrinterPOS : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TGPrinterPOS();
    explicit TGPrinterPOS(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
