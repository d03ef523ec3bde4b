/*
 * Sets up the Bematech printer by passing its fixed brand settings and a port to ConfigurarMarca;
 * without a given port, the workstation's configured one is used.
 */
#include "UBematechPOS.h"

#include "UConfigMiniImpressora.h"

TBematechPos::TBematechPos() : TBematechPos(ConfigMiniImpressora().Porta())
{
}

TBematechPos::TBematechPos(const QString &Porta)
{
    Configurar(Porta);
}

void TBematechPos::Configurar(const QString &Porta)
{
    static const TConfigMarca marca{
        impBematechPOS, 50, true, false, dev::ProtocoloEscPos::Bematech, dev::PaginaCodigo::Cp850, "BAUD=",
        false,          32, 32,   0};
    ConfigurarMarca(marca, Porta);
}
