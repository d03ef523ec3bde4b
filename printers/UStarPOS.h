// The Star receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaStarPOS;

class TStarPOS : public TMarcaPos<MarcaStarPOS>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
