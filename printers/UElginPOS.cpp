/*
 * Sets up the Elgin printer, which is driven with the Epson protocol and not one of its own, on
 * code page 850.
 */
#include "UElginPOS.h"

#include "UConfigMiniImpressora.h"

// Delegates to the other constructor, so a configured port and a given one take the same path
// through Configurar.
TElginPos::TElginPos() : TElginPos(ConfigMiniImpressora().Porta())
{
}

TElginPos::TElginPos(const QString &Porta)
{
    Configurar(Porta);
}

void TElginPos::Configurar(const QString &Porta)
{
    static const TConfigMarca marca{impElginPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Epson,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    48,
                                    48,
                                    50};
    ConfigurarMarca(marca, Porta);
}
