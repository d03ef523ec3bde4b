/*
 * Prints receipts on ESC/POS printers through the POS component. ConfigurarMarca must run first:
 * it fills the component from a brand's row and the workstation's configuration and activates it.
 * The Add methods then only append tagged entries to lTexto, and Imprimir sends a copy of them, in
 * blocks or singly, and cuts the paper. CortarPapel and AbrirGaveta act on the printer at once,
 * without touching the buffer.
 */
#include "UPosPrinter.h"

#include "UConfigMiniImpressora.h"

#include <QScopeGuard>
#include <QThread>

namespace
{

// Lines sent per call in block mode; the first block holds the first line alone.
constexpr int LinhasPorBloco = 15;

QString Envolver(const QString &texto, const char *tag)
{
    // Both values go into one arg call, so a "%1" or "%2" inside the receipt text is left as it
    // is.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), texto);
}

const char *TagCodigoBarras(TCodigoBarras tipo)
{
    // Indexed by TCodigoBarras, so the order must match the enum: i2of5 is 10 and finds "inter".
    static const char *const tags[] = {"ean13",  "ean8", "upca",    "code93", "code39", "codabar", "msi",
                                       "code11", "pdf",  "code128", "inter",  "std",    "qrcode"};
    return tags[tipo];
}

} // namespace

TPosPrinter::TPosPrinter()
{
    ACBrPosPrinter->VerificarImpressora = true;
}

// The port is ignored here; it reaches the component only through ConfigurarMarca.
TPosPrinter::TPosPrinter(const QString &) : TPosPrinter()
{
}

TPosPrinter::~TPosPrinter()
{
    lTexto.clear();
}

QString TPosPrinter::PortaConfigurada(const TConfigMarca &marca)
{
    return marca.PortaRaw ? ConfigMiniImpressora().Impressora() : ConfigMiniImpressora().Porta();
}

void TPosPrinter::ConfigurarMarca(const TConfigMarca &marca, const QString &porta)
{
    TMiniImpressora &config = ConfigMiniImpressora();
    TimeSleep = marca.TimeSleep;
    PularLinha = marca.PularLinhaSemGuilhotina ? !config.Guilhotina() : marca.PularLinha;
    dev::PosPrinter &pos = *ACBrPosPrinter;
    pos.Modelo = marca.Protocolo;
    pos.Pagina = marca.Pagina;
    // The prefix is added only when missing, so "Caixa" and "RAW:Caixa" both end as "RAW:Caixa".
    pos.Porta = marca.PortaRaw && !porta.startsWith(QLatin1String("RAW:")) ? QStringLiteral("RAW:") + porta : porta;
    const QString serial = QString::fromLatin1(marca.ParamsSerial);
    pos.ParamsSerial = serial == QLatin1String("BAUD=") ? serial + QString::number(config.BaudRate()) : serial;
    // The configured keys replace the brand's as a pair, and KeyCode1 alone decides: a negative
    // value keeps both of the brand's.
    if (config.KeyCode1() >= 0) {
        pos.ChaveLogo1 = quint8(config.KeyCode1());
        pos.ChaveLogo2 = quint8(config.KeyCode2());
    } else {
        pos.ChaveLogo1 = marca.ChaveLogo1;
        pos.ChaveLogo2 = marca.ChaveLogo2;
    }
    pos.EspacoLinhas = marca.EspacoLinhas;
    pos.Mapa = MapaPortasDaEstacao();
    // Activation comes last because it opens the port, which needs the settings above.
    pos.Ativar();
}

void TPosPrinter::AddTexto(const QString &Texto, const TFonteMiniImpressora *Fonte)
{
    if (!Fonte) {
        lTexto << Envolver(Texto, "ae");
        return;
    }
    // The alignment tag is innermost and each later style wraps what is there: bold centred text
    // has "ce" inside "n". Left alignment gets its "ae" tag too.
    QString t = Envolver(Texto, Fonte->Alinhamento == Centralizado ? "ce"
                                : Fonte->Alinhamento == ADireita   ? "ad"
                                                                   : "ae");
    if (Fonte->Negrito)
        t = Envolver(t, "n");
    if (Fonte->Italico)
        t = Envolver(t, "i");
    if (Fonte->Sublinhado)
        t = Envolver(t, "s");
    if (Fonte->Densidade == Condensado)
        t = Envolver(t, "c");
    else if (Fonte->Densidade == Expandido)
        t = Envolver(t, "e");
    if (Fonte->DuplaAltura)
        t = Envolver(t, "a");
    if (Fonte->FonteElite)
        t = Envolver(t, "FA");
    lTexto << t;
}

void TPosPrinter::AddCodigoBarras(const QString &CodigoBarras, TCodigoBarras Tipo)
{
    // Each entry added here counts as one line when Imprimir forms its blocks. An EAN-13 code adds
    // three: the settings, the alignment and the tagged code.
    if (!CodigoBarras.isEmpty() && Tipo != qrCode)
        lTexto << QStringLiteral("<barra_mostrar>1</barra_mostrar><barra_altura>80</barra_altura>");
    lTexto << QStringLiteral("</ce>");
    if (Tipo == qrCode) {
        lTexto << QStringLiteral("<qrcode_tipo>2</qrcode_tipo>") << QStringLiteral("<qrcode_largura>8</qrcode_largura>")
               << QStringLiteral("<qrcode_error>0</qrcode_error>") << Envolver(CodigoBarras, "qrcode");
        return;
    }
    lTexto << Envolver(Envolver(CodigoBarras, TagCodigoBarras(Tipo)), "n");
}

void TPosPrinter::AddImagem()
{
    // A single entry, so the three tags reach the component in the same call in either mode.
    lTexto << QStringLiteral("</ce></logo></ae>");
}

bool TPosPrinter::Imprimir(bool LimparBuffer)
{
    const auto limpar = qScopeGuard([&] {
        if (LimparBuffer)
            lTexto.clear();
    });
    // An empty buffer neither feeds nor cuts.
    if (lTexto.isEmpty())
        return false;
    // A copy, so the feed lines don't pile up in lTexto when the caller keeps the buffer to print
    // again.
    QStringList linhas = lTexto;
    if (PularLinha)
        for (int i = 0; i < 5; ++i)
            linhas << QStringLiteral(" ");
    dev::PosPrinter &pos = *ACBrPosPrinter;
    if (fLinhaALinha) {
        for (const QString &linha : std::as_const(linhas))
            pos.ImprimirLinha(linha);
    } else {
        QStringList bloco;
        for (int i = 0; i < linhas.size(); ++i) {
            bloco << linhas.at(i);
            // With 40 lines plus 5 of feed, indexes 0, 15 and 30 send blocks of 1, 15 and 15
            // lines; the remaining 14 go out after the loop, without a pause.
            if (i % LinhasPorBloco == 0) {
                // The printer's buffer is small: give it time before each full block.
                QThread::msleep(ulong(qMax(0, TimeSleep)));
                pos.Imprimir(bloco.join(QLatin1Char('\n')));
                bloco.clear();
            }
        }
        // Nothing remains when the count is one more than a multiple of 15, such as 16.
        if (!bloco.isEmpty())
            pos.Imprimir(bloco.join(QLatin1Char('\n')));
    }
    // This is the component's own cut, so its exception leaves here without the prefix that this
    // class's CortarPapel adds.
    pos.CortarPapel();
    return true;
}

void TPosPrinter::CortarPapel()
{
    // Component errors are rethrown as EMiniImpressora, with the failed operation named before the
    // component's text.
    try {
        ACBrPosPrinter->CortarPapel();
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("PosPrinter: Erro ao CortarPapel\r") + QString::fromUtf8(e.what()));
    }
}

void TPosPrinter::AbrirGaveta()
{
    try {
        ACBrPosPrinter->AbrirGaveta();
    } catch (const std::exception &e) {
        throw EMiniImpressora(QStringLiteral("PosPrinter: Erro em AbrirGaveta\r") + QString::fromUtf8(e.what()));
    }
}
