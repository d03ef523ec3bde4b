/*
 * Builds the Tanca driver: both constructors end in Configurar, which gives fixed settings and the
 * port to ConfigurarMarca.
 */
#include "UTancaPOS.h"

#include "UConfigMiniImpressora.h"

TTancaPos::TTancaPos() : TTancaPos(ConfigMiniImpressora().Porta())
{
}

TTancaPos::TTancaPos(const QString &Porta)
{
    Configurar(Porta);
}

void TTancaPos::Configurar(const QString &Porta)
{
    // The serial text is more than "BAUD=" alone, so 115200 holds whatever baud rate is
    // configured.
    static const TConfigMarca marca{impTancaPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Epson,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=115200 HANDSHAKE=DTR/DSR",
                                    false,
                                    1,
                                    0,
                                    50};
    ConfigurarMarca(marca, Porta);
}
