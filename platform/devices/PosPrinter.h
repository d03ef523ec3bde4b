// Our receipt-printer component: keeps the printer's model, port and settings,
// opens the port when activated, and prints the tag markup of EscritorEscPos.
#pragma once

#include "EscPos.h"
#include "MapaPortas.h"

#include <QString>
#include <memory>

namespace dev
{

class PosPrinter
{
public:
    PosPrinter() = default;
    ~PosPrinter();
    PosPrinter(const PosPrinter &) = delete;
    PosPrinter &operator=(const PosPrinter &) = delete;

    // Settings; they take effect at the next Ativar.
    ProtocoloEscPos Modelo = ProtocoloEscPos::Epson;
    PaginaCodigo Pagina = PaginaCodigo::Cp850;
    QString Porta;
    QString ParamsSerial; // "BAUD=38400 HANDSHAKE=DTR/DSR"
    int EspacoLinhas = 0;
    quint8 ChaveLogo1 = 32;
    quint8 ChaveLogo2 = 32;
    bool VerificarImpressora = false;
    MapaPortas Mapa;

    int ColunasFonteNormal() const { return 48; }
    int ColunasFonteExpandida() const { return 24; }
    int ColunasFonteCondensada() const { return 64; }

    // Opens the port and resets the printer; throws ErroPorta.
    void Ativar();
    // Closes the port (a queue submits what it holds); never throws.
    void Desativar();
    bool Ativo() const { return bool(m_porta); }

    // Sends the marked-up text as it stands (no line feed added).
    void Imprimir(const QString &texto);
    // Sends one line and its line feed.
    void ImprimirLinha(const QString &linha);
    // Sends the text at once and ends the unit of work (a queue job).
    void ImprimirImediato(const QString &texto);
    void CortarPapel() { ImprimirImediato(QStringLiteral("</corte_total>")); }
    void AbrirGaveta() { ImprimirImediato(QStringLiteral("</abre_gaveta>")); }

private:
    dev::Porta &PortaAtiva();

    std::unique_ptr<dev::Porta> m_porta;
    std::unique_ptr<EscritorEscPos> m_escritor;
};

} // namespace dev
