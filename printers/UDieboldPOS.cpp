/*
 * Sets up the Diebold printer with its own command protocol, code page 850 and a serial line at
 * 38400 baud with DTR/DSR handshake.
 */
#include "UDieboldPOS.h"

#include "UConfigMiniImpressora.h"

// The configured port is read once, while the object is built.
TDieboldPOS::TDieboldPOS() : TDieboldPOS(ConfigMiniImpressora().Porta())
{
}

TDieboldPOS::TDieboldPOS(const QString &Porta)
{
    Configurar(Porta);
}

void TDieboldPOS::Configurar(const QString &Porta)
{
    // The values go by position, so their order must follow TConfigMarca.
    static const TConfigMarca marca{impDieboldPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::Diebold,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    48,
                                    48,
                                    50};
    ConfigurarMarca(marca, Porta);
}
