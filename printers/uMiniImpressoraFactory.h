// The one way to obtain a receipt-printer driver: from an explicit model, port
// and printer name (a settings screen testing a printer), or with model -1
// from the workstation's configuration.
#pragma once

#include "UMiniImpressora.h"

#include <memory>

class TMiniImpressoraFactory
{
public:
    // The configured driver; none for model 3 ("Nenhuma"). Every failure is
    // raised as "TMiniImpressoraFactory.GetAMiniImpressora: " + its text.
    static std::unique_ptr<AMiniImpressora> GetAMiniImpressora(int Fabricante, const QString &Impressora,
                                                               const QString &Porta);
};
