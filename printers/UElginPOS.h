// The Elgin (Epson's command set) receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaElginPos;

class TElginPos : public TMarcaPos<MarcaElginPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
