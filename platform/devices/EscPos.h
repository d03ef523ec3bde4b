// The receipt printers' command sets. The drivers write receipts in a small tag
// markup ("<n>bold</n>", "<ce>centred</ce>", "<code128>123</code128>",
// "</corte_total>" ...); EscritorEscPos turns it into the bytes of one
// printer family, written from the makers' public command references.
//
// Each markup line ends in a line feed unless it only holds commands (a bar
// code, a cut, a lone alignment, bar-code settings). Unknown tags are text.
#pragma once

#include "PaginaCodigo.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dev
{

// Epson covers the ESC/POS printers that follow Epson's set (Elgin, Tanca,
// Print ID); GPrinter, Vox and Diebold are Epson-compatible with their own model names.
enum class ProtocoloEscPos { Epson, Bematech, Daruma, GPrinter, Star, Vox, Diebold };

struct ConfigEscPos {
    ProtocoloEscPos Protocolo = ProtocoloEscPos::Epson;
    PaginaCodigo Pagina = PaginaCodigo::Cp850;
    // Line spacing in dots; 0 keeps the printer's default.
    int EspacoLinhas = 0;
    // Key codes of the logo stored in the printer.
    quint8 ChaveLogo1 = 32;
    quint8 ChaveLogo2 = 32;
};

class EscritorEscPos
{
public:
    explicit EscritorEscPos(const ConfigEscPos &config);

    const ConfigEscPos &Config() const { return m_config; }
    // Reset, code page and line spacing: sent when the port opens.
    QByteArray Inicializar() const;
    // The bytes of the marked-up text (lines split at line breaks). The print
    // modes, the alignment and the bar-code settings carry over to the next call.
    QByteArray Traduzir(const QString &texto);

private:
    struct Estilo {
        bool Negrito = false, Italico = false, Sublinhado = false;
        bool Condensado = false, Expandido = false, DuplaAltura = false, Elite = false;
        bool operator==(const Estilo &) const = default;
    };

    void TraduzirLinha(const QString &linha, QByteArray &saida);
    // A tag with content ("<code128>...</code128>").
    void TagComConteudo(const QString &nome, const QString &conteudo, QByteArray &saida);
    void Alinhar(int alinhamento, QByteArray &saida);
    void AplicarEstilo(QByteArray &saida);
    QByteArray BytesEstilo(const Estilo &e) const;
    QByteArray CodigoBarras(const QString &tipo, const QString &codigo) const;
    QByteArray CodigoBarrasStar(const QString &tipo, const QString &codigo) const;
    QByteArray CodigoBarrasDaruma(const QString &tipo, const QString &codigo) const;
    QByteArray QRCode(const QString &conteudo) const;
    QByteArray Logo() const;
    QByteArray Corte() const;
    QByteArray Gaveta() const;

    ConfigEscPos m_config;
    Estilo m_estilo;
    Estilo m_enviado;
    int m_alinhamento = 0; // 0 left, 1 centre, 2 right
    int m_alinhamentoEnviado = 0;
    QList<int> m_alinhamentos; // open alignment blocks
    bool m_barraMostrar = false;
    int m_barraAltura = 0;
    int m_qrTipo = 2, m_qrLargura = 4, m_qrErro = 0;
};

} // namespace dev
