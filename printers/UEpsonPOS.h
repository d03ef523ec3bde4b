// The Epson receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaEpsonPos;

class TEpsonPos : public TMarcaPos<MarcaEpsonPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
