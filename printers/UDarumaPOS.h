// The Daruma (ESC/POS, code page 1252) receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaDarumaPos;

class TDarumaPos : public TMarcaPos<MarcaDarumaPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
