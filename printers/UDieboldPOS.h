// The Diebold receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaDieboldPOS;

class TDieboldPOS : public TMarcaPos<MarcaDieboldPOS>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
