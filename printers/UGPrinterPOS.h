// The G-Printer receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaGPrinterPOS;

class TGPrinterPOS : public TMarcaPos<MarcaGPrinterPOS>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
