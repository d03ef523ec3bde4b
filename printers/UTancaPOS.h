// The Tanca (Epson's command set) receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaTancaPos;

class TTancaPos : public TMarcaPos<MarcaTancaPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
