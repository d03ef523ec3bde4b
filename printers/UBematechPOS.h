// The Bematech receipt printer.
#pragma once

#include "UPosPrinter.h"

class TBematechPos : public TPosPrinter
{
public:
    // The port of the workstation's configuration (key "porta").
    TBematechPos();
    explicit TBematechPos(const QString &Porta);

private:
    void Configurar(const QString &Porta);
};
