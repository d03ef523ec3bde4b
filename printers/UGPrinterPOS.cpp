/*
 * Sets up the GPrinter printer with its own protocol value and code page 850, on the port given
 * or, by default, the workstation's configured one.
 */
#include "UGPrinterPOS.h"

#include "UConfigMiniImpressora.h"

TGPrinterPOS::TGPrinterPOS() : TGPrinterPOS(ConfigMiniImpressora().Porta())
{
}

TGPrinterPOS::TGPrinterPOS(const QString &Porta)
{
    Configurar(Porta);
}

void TGPrinterPOS::Configurar(const QString &Porta)
{
    // Only the port changes between calls, so the brand settings are constant and built once.
    static const TConfigMarca marca{impGPrinterPOS,
                                    150,
                                    true,
                                    false,
                                    dev::ProtocoloEscPos::GPrinter,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    48,
                                    48,
                                    50};
    ConfigurarMarca(marca, Porta);
}
