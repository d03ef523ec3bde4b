/*
 * Sets up the Daruma printer: each constructor ends in Configurar, which passes the fixed brand
 * settings and the port to ConfigurarMarca.
 */
#include "UDarumaPOS.h"

#include "UConfigMiniImpressora.h"

TDarumaPos::TDarumaPos() : TDarumaPos(ConfigMiniImpressora().Porta())
{
}

TDarumaPos::TDarumaPos(const QString &Porta)
{
    Configurar(Porta);
}

void TDarumaPos::Configurar(const QString &Porta)
{
    static const TConfigMarca marca{
        impDarumaPOS, 0, true, false, dev::ProtocoloEscPos::Daruma, dev::PaginaCodigo::Cp1252, "BAUD=",
        false,        1, 0,    50};
    ConfigurarMarca(marca, Porta);
}
