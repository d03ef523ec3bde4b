// The Elgin VOX receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaElginVOX;

class TElginVOX : public TMarcaPos<MarcaElginVOX>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
