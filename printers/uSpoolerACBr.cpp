/*
 * Sets up the receipt printer driver for one print queue: the constructors settle the queue name,
 * and Configurar passes it with fixed settings to ConfigurarMarca.
 */
#include "uSpoolerACBr.h"

#include "UConfigMiniImpressora.h"

TSpoolerACBr::TSpoolerACBr() : TSpoolerACBr(ConfigMiniImpressora().Impressora())
{
}

TSpoolerACBr::TSpoolerACBr(const QString &Impressora)
{
    Configurar(Impressora);
}

void TSpoolerACBr::Configurar(const QString &Impressora)
{
    static const TConfigMarca marca{
        impSpoolerACBr, 150, true, false, dev::ProtocoloEscPos::Epson, dev::PaginaCodigo::Cp850, "", true, 48, 48, 0};
    ConfigurarMarca(marca, Impressora);
}
