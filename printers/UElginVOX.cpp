/*
 * Sets up the Elgin VOX printer, which has a model code and protocol of its own, apart from the
 * Epson protocol, and uses code page 850.
 */
#include "UElginVOX.h"

#include "UConfigMiniImpressora.h"

TElginVOX::TElginVOX() : TElginVOX(ConfigMiniImpressora().Porta())
{
}

TElginVOX::TElginVOX(const QString &Porta)
{
    Configurar(Porta);
}

void TElginVOX::Configurar(const QString &Porta)
{
    // Static, so the settings are built at the first call and shared by later ones; only the port
    // varies.
    static const TConfigMarca marca{impElginVOXPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Vox,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    48,
                                    48,
                                    50};
    ConfigurarMarca(marca, Porta);
}
