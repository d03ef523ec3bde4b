// The ESC/POS receipt printers: the receipt is written into the buffer in the
// POS component's tag markup and sent in blocks (or line by line), then cut.
// Each brand only configures the component (TConfigMarca).
#pragma once

#include "UMiniImpressora.h"

// What a brand sets on the component.
struct TConfigMarca {
    TImpressoras Modelo;
    int TimeSleep;
    bool PularLinha;
    // Print ID: feed lines only when the workstation has no cutter.
    bool PularLinhaSemGuilhotina;
    dev::ProtocoloEscPos Protocolo;
    dev::PaginaCodigo Pagina;
    // Serial parameters; "BAUD=" alone takes the configured baud rate; empty: none.
    const char *ParamsSerial;
    // The port is a print queue: "RAW:" + the printer name.
    bool PortaRaw;
    quint8 ChaveLogo1;
    quint8 ChaveLogo2;
    int EspacoLinhas;
};

class TPosPrinter : public AMiniImpressora
{
public:
    TPosPrinter();
    explicit TPosPrinter(const QString &Porta);

    void VerificarRetorno(qint16) override {}
    bool Imprimir(bool LimparBuffer) override;
    void CarregarImagem(const QString &) override {}
    void AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte = nullptr) override;
    void AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo) override;
    void CortarPapel() override;
    void AddImagem() override;
    void LimparBuf() override { lTexto.clear(); }
    void AbrirGaveta() override;
    ~TPosPrinter() override;

    int TimeSleep = 50;
    bool PularLinha = false;

protected:
    // Sets the component for the brand and the port (or printer name), then
    // activates it; a port that cannot be opened fails here.
    void ConfigurarMarca(const TConfigMarca &marca, const QString &porta);
    // The workstation's port, or its printer name for a brand that prints through a queue.
    static QString PortaConfigurada(const TConfigMarca &marca);
};

// A brand: its row of settings applied to the port given, or to the one configured.
template <const TConfigMarca &Marca> class TMarcaPos : public TPosPrinter
{
public:
    TMarcaPos() : TMarcaPos(PortaConfigurada(Marca)) {}
    explicit TMarcaPos(const QString &Porta) { ConfigurarMarca(Marca, Porta); }
};
