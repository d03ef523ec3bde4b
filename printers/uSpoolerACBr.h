// The ESC/POS sent raw to a print queue (the printer name) receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaSpoolerACBr;

class TSpoolerACBr : public TMarcaPos<MarcaSpoolerACBr>
{
public:
    // The printer name of the workstation's configuration (key "impressora").
    using TMarcaPos::TMarcaPos;
};
