// The Bematech receipt printer.
#pragma once

#include "UPosPrinter.h"

extern const TConfigMarca MarcaBematechPos;

class TBematechPos : public TMarcaPos<MarcaBematechPos>
{
public:
    // The port of the workstation's configuration (key "porta").
    using TMarcaPos::TMarcaPos;
};
