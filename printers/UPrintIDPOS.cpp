/*
 * Builds the Print ID driver: both constructors end in Configurar, which gives fixed settings and
 * the port to ConfigurarMarca.
 */
#include "UPrintIDPOS.h"

#include "UConfigMiniImpressora.h"

TPrintIDPos::TPrintIDPos() : TPrintIDPos(ConfigMiniImpressora().Porta())
{
}

TPrintIDPos::TPrintIDPos(const QString &Porta)
{
    Configurar(Porta);
}

void TPrintIDPos::Configurar(const QString &Porta)
{
    // The true value makes ConfigurarMarca take PularLinha from the absence of a cutter, so the
    // false before it is not read.
    static const TConfigMarca marca{impPrintIDPOS,
                                    150,
                                    false,
                                    true,
                                    dev::ProtocoloEscPos::Epson,
                                    dev::PaginaCodigo::Cp850,
                                    "BAUD=38400 HANDSHAKE=DTR/DSR",
                                    false,
                                    32,
                                    32,
                                    50};
    ConfigurarMarca(marca, Porta);
}
