// The Print ID (Epson's command set); feed lines only without a cutter receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaPrintIDPos;

class TPrintIDPos : public TMarcaPos<MarcaPrintIDPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
