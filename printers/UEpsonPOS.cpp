/*
 * Sets up the Epson printer with the Epson protocol, code page 850 and a serial line at 38400 baud
 * with DTR/DSR handshake.
 */
#include "UEpsonPOS.h"

#include "UConfigMiniImpressora.h"

TEpsonPos::TEpsonPos() : TEpsonPos(ConfigMiniImpressora().Porta())
{
}

TEpsonPos::TEpsonPos(const QString &Porta)
{
    Configurar(Porta);
}

// Both constructors end here, so a change to the brand settings reaches printers on a configured
// and on a given port.
void TEpsonPos::Configurar(const QString &Porta)
{
    static const TConfigMarca marca{impEpsonPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Epson,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    32,
                                    32,
                                    50};
    ConfigurarMarca(marca, Porta);
}
