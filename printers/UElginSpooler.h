// The Elgin receipt printer installed as an ordinary printer.
#pragma once

#include "uSpoolerFuncoes.h"

class TElginSpooler : public TSpoolerPadrao
{
public:
    using TSpoolerPadrao::TSpoolerPadrao;
};
