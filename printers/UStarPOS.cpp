/*
 * Builds the Star driver: both constructors end in Configurar, which gives fixed settings and the
 * port to ConfigurarMarca.
 */
#include "UStarPOS.h"

#include "UConfigMiniImpressora.h"

TStarPOS::TStarPOS() : TStarPOS(ConfigMiniImpressora().Porta())
{
}

TStarPOS::TStarPOS(const QString &Porta)
{
    Configurar(Porta);
}

void TStarPOS::Configurar(const QString &Porta)
{
    // The two 48s are the logo keys, replaced by the configured pair when KeyCode1 is zero or
    // more.
    static const TConfigMarca marca{impStarPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Star,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    48,
                                    48,
                                    50};
    ConfigurarMarca(marca, Porta);
}
