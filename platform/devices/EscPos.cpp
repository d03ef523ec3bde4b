/*
 * Turns tagged receipt text into one printer family's bytes. Each line is walked once: style and
 * opening alignment tags only change the wanted state, which is compared with the state last sent
 * just before something prints, so only differences go out. Both states live in the object across
 * calls, so the bytes must reach the printer in the order they were produced. Inicializar resets
 * the printer but not these states; they match it while the object has translated nothing yet.
 */
#include "EscPos.h"

#include <QRegularExpression>
#include <QSet>

namespace dev
{

namespace
{

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;

// Takes ints so that characters, numbers and zero bytes mix in one list. Only the low eight bits
// are kept: 300 would go out as 44.
QByteArray Bytes(std::initializer_list<int> valores)
{
    QByteArray b;
    for (int v : valores)
        b.append(char(v & 0xFF));
    return b;
}

// Decides only whether Inicializar restores the default line spacing. Elsewhere the Epson commands
// are the default branch, which Bematech also takes for alignment, bar codes and QR codes.
bool FamiliaEpson(ProtocoloEscPos p)
{
    return p == ProtocoloEscPos::Epson || p == ProtocoloEscPos::GPrinter || p == ProtocoloEscPos::Vox ||
           p == ProtocoloEscPos::Diebold;
}

// Tags whose inner text is an argument rather than receipt text. A name that TagComConteudo does
// not handle itself goes to the bar-code writers, so a new symbology needs an entry here and in
// the families that support it.
const QSet<QString> &TagsConteudo()
{
    static const QSet<QString> tags{"barra_mostrar", "barra_altura", "qrcode_tipo", "qrcode_largura", "qrcode_error",
                                    "qrcode",        "ean13",        "ean8",        "upca",           "code93",
                                    "code39",        "codabar",      "msi",         "code11",         "pdf",
                                    "code128",       "inter",        "std"};
    return tags;
}

// Each name needs its branch in TraduzirLinha's flag choice, where whatever matches no earlier
// branch sets Elite.
const QSet<QString> &TagsEstilo()
{
    static const QSet<QString> tags{"n", "i", "s", "c", "e", "a", "fa"};
    return tags;
}

// "<n>" .. "</n>" for style and alignment tags; the lone commands; the tags with content.
bool TagConhecida(const QString &nome)
{
    static const QSet<QString> outras{"ae", "ce", "ad", "logo", "corte_total", "abre_gaveta"};
    return TagsEstilo().contains(nome) || outras.contains(nome) || TagsConteudo().contains(nome);
}

// pL pH of a command's parameter block.
QByteArray Tamanho16(int n)
{
    // Low byte first: 300 becomes 2C 01.
    return Bytes({n & 0xFF, (n >> 8) & 0xFF});
}

} // namespace

EscritorEscPos::EscritorEscPos(const ConfigEscPos &config) : m_config(config)
{
}

QByteArray EscritorEscPos::Inicializar() const
{
    QByteArray b = Bytes({ESC, '@'});
    const bool p1252 = m_config.Pagina == PaginaCodigo::Cp1252;
    switch (m_config.Protocolo) {
    case ProtocoloEscPos::Star:
        b += Bytes({ESC, GS, 't', p1252 ? 32 : 4});
        break;
    case ProtocoloEscPos::Daruma:
        break; // the printer's own page; text goes in code page 1252
    default:
        b += Bytes({ESC, 't', p1252 ? 16 : 2});
        break;
    }
    // The parameter is a single byte, hence the cap at 255. With 0, the Epson family is told
    // explicitly to use its default spacing and the others get nothing.
    if (m_config.EspacoLinhas > 0)
        b += Bytes({ESC, '3', qMin(m_config.EspacoLinhas, 255)});
    else if (FamiliaEpson(m_config.Protocolo))
        b += Bytes({ESC, '2'});
    return b;
}

QByteArray EscritorEscPos::Traduzir(const QString &texto)
{
    QByteArray saida;
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    // Empty pieces are kept, so "a\n" is two lines and ends in two line feeds, and an empty text
    // still gives one. Carriage returns are dropped beforehand, so a CR LF pair counts as one
    // break.
    const QStringList linhas = t.split(QLatin1Char('\n'));
    for (const QString &linha : linhas)
        TraduzirLinha(linha, saida);
    return saida;
}

void EscritorEscPos::TraduzirLinha(const QString &linha, QByteArray &saida)
{
    static const QRegularExpression reTag(QStringLiteral("<(/?)([A-Za-z_0-9]+)>"));
    bool houveTexto = false;
    bool houveComando = false;
    int pos = 0;
    while (pos < linha.size()) {
        const auto m = reTag.match(linha, pos);
        const int inicio = m.hasMatch() ? int(m.capturedStart()) : int(linha.size());
        const QString nome = m.hasMatch() ? m.captured(2).toLower() : QString();
        const bool conhecida = m.hasMatch() && TagConhecida(nome);
        // An unknown tag is sent as text together with what precedes it: "ab<x>cd" goes out as
        // "ab<x>" and then "cd". The search resumes after it, so the loop always advances.
        const int fimTexto = conhecida ? inicio : (m.hasMatch() ? int(m.capturedEnd()) : inicio);
        if (fimTexto > pos) {
            // The pending style is sent only when there is text to carry it, so "<n></n>" adds no
            // mode bytes.
            AplicarEstilo(saida);
            saida += Codificar(linha.mid(pos, fimTexto - pos), m_config.Pagina);
            houveTexto = true;
        }
        pos = fimTexto;
        if (!conhecida)
            continue;
        const bool fecha = !m.captured(1).isEmpty();
        pos = int(m.capturedEnd());
        if (TagsConteudo().contains(nome)) {
            if (fecha)
                continue; // a stray closing tag of a content tag
            const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
            // The content is taken whole, without looking for tags inside it. Without a closing
            // tag it runs to the end of the line, as a tag never spans two lines.
            const int fechamento = int(linha.indexOf(fim, pos, Qt::CaseInsensitive));
            const QString conteudo = linha.mid(pos, fechamento < 0 ? -1 : fechamento - pos);
            pos = fechamento < 0 ? int(linha.size()) : fechamento + int(fim.size());
            TagComConteudo(nome, conteudo, saida);
            houveComando = true;
        } else if (TagsEstilo().contains(nome)) {
            // The style modes are flags, not counters: after "<n><n>x</n>" bold is already off.
            bool &flag = nome == QLatin1String("n")   ? m_estilo.Negrito
                         : nome == QLatin1String("i") ? m_estilo.Italico
                         : nome == QLatin1String("s") ? m_estilo.Sublinhado
                         : nome == QLatin1String("c") ? m_estilo.Condensado
                         : nome == QLatin1String("e") ? m_estilo.Expandido
                         : nome == QLatin1String("a") ? m_estilo.DuplaAltura
                                                      : m_estilo.Elite;
            flag = !fecha;
        } else if (nome == QLatin1String("ae") || nome == QLatin1String("ce") || nome == QLatin1String("ad")) {
            const int alvo = nome == QLatin1String("ae") ? 0 : nome == QLatin1String("ce") ? 1 : 2;
            if (!fecha) {
                // The alignment outside the block is saved so that closing restores it. The
                // closing tag's own name is not checked: after "<ce><ad></ce>" the text is centred
                // again.
                m_alinhamentos.append(m_alinhamento);
                m_alinhamento = alvo;
            } else if (!m_alinhamentos.isEmpty()) {
                m_alinhamento = m_alinhamentos.takeLast();
            } else {
                // A closing tag without its block sets the alignment from here on.
                m_alinhamento = alvo;
                Alinhar(alvo, saida);
                houveComando = true;
            }
        } else {
            // The slash makes no difference for these: "<logo>" and "</logo>" do the same.
            houveComando = true;
            saida += nome == QLatin1String("logo") ? Logo() : nome == QLatin1String("corte_total") ? Corte() : Gaveta();
        }
    }
    // Style and opening alignment tags do not count as commands, so a line holding only "<n>"
    // feeds like an empty one, while a lone "</corte_total>" does not. The pending style and
    // alignment go out before the feed of a line without text too.
    if (houveTexto || !houveComando) {
        if (!houveTexto)
            AplicarEstilo(saida);
        saida += '\n';
    }
}

void EscritorEscPos::TagComConteudo(const QString &nome, const QString &conteudo, QByteArray &saida)
{
    bool ok = false;
    // Tried for every tag, but only the settings use it. Empty or non-numeric content leaves ok
    // false and puts that setting back to its default; numbers out of range are clamped, so a
    // height of 300 becomes 255.
    const int n = conteudo.trimmed().toInt(&ok);
    if (nome == QLatin1String("barra_mostrar"))
        m_barraMostrar = ok && n != 0;
    else if (nome == QLatin1String("barra_altura"))
        m_barraAltura = ok ? qBound(0, n, 255) : 0;
    else if (nome == QLatin1String("qrcode_tipo"))
        m_qrTipo = ok && n == 1 ? 1 : 2;
    else if (nome == QLatin1String("qrcode_largura"))
        m_qrLargura = ok ? qBound(1, n, 16) : 4;
    else if (nome == QLatin1String("qrcode_error"))
        m_qrErro = ok ? qBound(0, n, 3) : 0;
    else if (nome == QLatin1String("qrcode")) {
        // Codes do not pass through AplicarEstilo, so a pending alignment has to be sent here or
        // the code would print at the previous one.
        Alinhar(m_alinhamento, saida);
        saida += QRCode(conteudo);
    } else {
        Alinhar(m_alinhamento, saida);
        saida += CodigoBarras(nome, conteudo);
    }
}

void EscritorEscPos::Alinhar(int alinhamento, QByteArray &saida)
{
    // Both values start at 0, the left alignment a reset printer has, so nothing is sent until a
    // different one is wanted.
    if (alinhamento == m_alinhamentoEnviado)
        return;
    m_alinhamentoEnviado = alinhamento;
    switch (m_config.Protocolo) {
    case ProtocoloEscPos::Star:
        saida += Bytes({ESC, GS, 'a', alinhamento});
        break;
    case ProtocoloEscPos::Daruma:
        saida += Bytes({ESC, 'j', alinhamento});
        break;
    default:
        saida += Bytes({ESC, 'a', alinhamento});
        break;
    }
}

void EscritorEscPos::AplicarEstilo(QByteArray &saida)
{
    Alinhar(m_alinhamento, saida);
    if (m_estilo == m_enviado)
        return;
    // BytesEstilo compares with m_enviado, so the record is updated only after the bytes are
    // built; the other way round no change would ever be found.
    saida += BytesEstilo(m_estilo);
    m_enviado = m_estilo;
}

QByteArray EscritorEscPos::BytesEstilo(const Estilo &e) const
{
    const Estilo &a = m_enviado;
    QByteArray b;
    // Adds the on or off command only for a mode that changed since the last one sent.
    auto par = [&](bool antes, bool agora, const QByteArray &liga, const QByteArray &desliga) {
        if (antes != agora)
            b += agora ? liga : desliga;
    };
    switch (m_config.Protocolo) {
    case ProtocoloEscPos::Bematech:
        par(a.Negrito, e.Negrito, Bytes({ESC, 'E'}), Bytes({ESC, 'F'}));
        par(a.Italico, e.Italico, Bytes({ESC, '4'}), Bytes({ESC, '5'}));
        par(a.Sublinhado, e.Sublinhado, Bytes({ESC, '-', 1}), Bytes({ESC, '-', 0}));
        par(a.Condensado, e.Condensado, Bytes({0x0F}), Bytes({0x12}));
        par(a.Expandido, e.Expandido, Bytes({ESC, 'W', 1}), Bytes({ESC, 'W', 0}));
        par(a.DuplaAltura, e.DuplaAltura, Bytes({ESC, 'd', 1}), Bytes({ESC, 'd', 0}));
        par(a.Elite, e.Elite, Bytes({ESC, 'M'}), Bytes({ESC, 'P'}));
        break;
    case ProtocoloEscPos::Daruma:
        par(a.Negrito, e.Negrito, Bytes({ESC, 'E'}), Bytes({ESC, 'F'}));
        par(a.Italico, e.Italico, Bytes({ESC, '4', 1}), Bytes({ESC, '4', 0}));
        par(a.Sublinhado, e.Sublinhado, Bytes({ESC, '-', 1}), Bytes({ESC, '-', 0}));
        // Condensed and elite share one command pair, so they are compared as one: going from one
        // straight to the other sends nothing, and closing one while the other is open keeps the
        // narrow print.
        par(a.Condensado || a.Elite, e.Condensado || e.Elite, Bytes({0x0F}), Bytes({0x12}));
        par(a.Expandido, e.Expandido, Bytes({ESC, 'W', 1}), Bytes({ESC, 'W', 0}));
        par(a.DuplaAltura, e.DuplaAltura, Bytes({ESC, 'w', 1}), Bytes({ESC, 'w', 0}));
        break;
    case ProtocoloEscPos::Star:
        // Italic has no command in this branch: the flag is tracked but produces no bytes.
        par(a.Negrito, e.Negrito, Bytes({ESC, 'E'}), Bytes({ESC, 'F'}));
        par(a.Sublinhado, e.Sublinhado, Bytes({ESC, '-', 1}), Bytes({ESC, '-', 0}));
        par(a.Condensado || a.Elite, e.Condensado || e.Elite, Bytes({ESC, 'P'}), Bytes({ESC, 'M'}));
        par(a.Expandido, e.Expandido, Bytes({ESC, 'W', 1}), Bytes({ESC, 'W', 0}));
        par(a.DuplaAltura, e.DuplaAltura, Bytes({ESC, 'h', 1}), Bytes({ESC, 'h', 0}));
        break;
    default: {
        // One print-mode byte: font B (condensed and elite), emphasis, double height and width, underline.
        const int n = ((e.Condensado || e.Elite) ? 0x01 : 0) | (e.Negrito ? 0x08 : 0) | (e.DuplaAltura ? 0x10 : 0) |
                      (e.Expandido ? 0x20 : 0) | (e.Sublinhado ? 0x80 : 0);
        // The byte replaces all the modes at once, so those still on must be repeated: bold with
        // double height is 0x08 + 0x10 = 0x18, and closing bold then sends 0x10. Italic has no bit
        // here.
        b += Bytes({ESC, '!', n});
        break;
    }
    }
    return b;
}

QByteArray EscritorEscPos::CodigoBarras(const QString &tipo, const QString &codigo) const
{
    if (m_config.Protocolo == ProtocoloEscPos::Star)
        return CodigoBarrasStar(tipo, codigo);
    if (m_config.Protocolo == ProtocoloEscPos::Daruma)
        return CodigoBarrasDaruma(tipo, codigo);
    const QByteArray dados = Codificar(codigo, PaginaCodigo::Cp1252);
    if (tipo == QLatin1String("pdf")) {
        QByteArray b = Bytes({GS, '(', 'k', 3, 0, '0', 'C', 3}); // module width
        // The length also counts the three bytes "0P0" before the data: 10 data bytes give 13,
        // sent as 0D 00.
        b += QByteArray(1, GS) + "(k" + Tamanho16(dados.size() + 3) + "0P0" + dados;
        b += Bytes({GS, '(', 'k', 3, 0, '0', 'Q', '0'});
        return b;
    }
    static const QHash<QString, int> tipos{{"upca", 65},  {"ean13", 67},   {"ean8", 68},   {"code39", 69},
                                           {"inter", 70}, {"codabar", 71}, {"code93", 72}, {"code128", 73}};
    // The line feed is added here because TraduzirLinha gives none to a line that holds only a
    // command.
    if (!tipos.contains(tipo))
        return dados + '\n'; // a symbology the printer lacks: the code is still printed, as text
    // Code 128 data must start by naming its code set, here B. The two extra bytes count in the
    // length sent below: "123" goes out with length 5.
    const QByteArray corpo = tipo == QLatin1String("code128") ? "{B" + dados : dados;
    QByteArray b = Bytes({GS, 'H', m_barraMostrar ? 2 : 0});
    // A height of 0 leaves the printer's current one alone.
    if (m_barraAltura > 0)
        b += Bytes({GS, 'h', m_barraAltura});
    b += Bytes({GS, 'w', 3, GS, 'k', tipos.value(tipo), int(corpo.size())});
    return b + corpo;
}

QByteArray EscritorEscPos::CodigoBarrasStar(const QString &tipo, const QString &codigo) const
{
    static const QHash<QString, int> tipos{{"upca", 1},  {"ean8", 2},    {"ean13", 3},  {"code39", 4},
                                           {"inter", 5}, {"code128", 6}, {"code93", 7}, {"codabar", 8}};
    const QByteArray dados = Codificar(codigo, PaginaCodigo::Cp1252);
    if (!tipos.contains(tipo))
        return dados + '\n';
    // No length is sent: the data ends at the 0x1E byte. The height is always part of this
    // command, so an unset one goes out as 80.
    return Bytes({ESC, 'b', tipos.value(tipo), m_barraMostrar ? 2 : 1, 2, m_barraAltura > 0 ? m_barraAltura : 80}) +
           dados + char(0x1E);
}

QByteArray EscritorEscPos::CodigoBarrasDaruma(const QString &tipo, const QString &codigo) const
{
    static const QHash<QString, int> tipos{{"ean13", 1},   {"ean8", 2},   {"std", 3},    {"inter", 4},
                                           {"code128", 5}, {"code39", 6}, {"code93", 7}, {"upca", 8},
                                           {"codabar", 9}, {"msi", 10},   {"code11", 11}};
    const QByteArray dados = Codificar(codigo, PaginaCodigo::Cp1252);
    if (!tipos.contains(tipo))
        return dados + '\n';
    // An unset height becomes 80; a given one is held between 50 and 200, so 30 is sent as 50. The
    // data ends at a zero byte instead of carrying a length.
    const int altura = m_barraAltura > 0 ? qBound(50, m_barraAltura, 200) : 80;
    return Bytes({ESC, 'b', tipos.value(tipo), 3, altura, m_barraMostrar ? 1 : 0}) + dados + char(0);
}

QByteArray EscritorEscPos::QRCode(const QString &conteudo) const
{
    // UTF-8 whatever the configured code page, and the lengths below count bytes, not characters:
    // "ç" counts as two.
    const QByteArray dados = conteudo.toUtf8();
    if (m_config.Protocolo == ProtocoloEscPos::Star) {
        QByteArray b = Bytes({ESC, GS, 'y', 'S', '0', m_qrTipo});
        b += Bytes({ESC, GS, 'y', 'S', '1', m_qrErro});
        // The tag accepts widths up to 16, but this family gets at most 8.
        b += Bytes({ESC, GS, 'y', 'S', '2', qMin(m_qrLargura, 8)});
        b += Bytes({ESC, GS, 'y', 'D', '1', 0}) + Tamanho16(dados.size()) + dados;
        return b + Bytes({ESC, GS, 'y', 'P'});
    }
    // The order matters: model, module size and error level are set first, then the data is
    // stored, and the last command prints what was stored.
    QByteArray b = Bytes({GS, '(', 'k', 4, 0, '1', 'A', m_qrTipo == 1 ? '1' : '2', 0});
    b += Bytes({GS, '(', 'k', 3, 0, '1', 'C', m_qrLargura});
    // The level goes out as a digit character, '0' to '3', unlike the Star branch, which sends the
    // bare number.
    b += Bytes({GS, '(', 'k', 3, 0, '1', 'E', '0' + m_qrErro});
    b += QByteArray(1, GS) + "(k" + Tamanho16(dados.size() + 3) + "1P0" + dados;
    return b + Bytes({GS, '(', 'k', 3, 0, '1', 'Q', '0'});
}

QByteArray EscritorEscPos::Logo() const
{
    // Only the first key code is used here; ChaveLogo2 has no effect on this family.
    if (m_config.Protocolo == ProtocoloEscPos::Star)
        return Bytes({ESC, FS, 'p', m_config.ChaveLogo1, 0});
    // NV graphics chosen by the two key codes, printed at normal size.
    return Bytes({GS, '(', 'L', 6, 0, '0', 'E', m_config.ChaveLogo1, m_config.ChaveLogo2, 1, 1});
}

QByteArray EscritorEscPos::Corte() const
{
    switch (m_config.Protocolo) {
    case ProtocoloEscPos::Bematech:
        return Bytes({ESC, 'w'});
    case ProtocoloEscPos::Daruma:
        return Bytes({ESC, 'm'});
    case ProtocoloEscPos::Star:
        return Bytes({ESC, 'd', 2});
    default:
        // This cuts where the paper stands, so the blank lines that bring the last text past the
        // blade must come from the markup before the tag.
        return Bytes({GS, 'V', 0});
    }
}

QByteArray EscritorEscPos::Gaveta() const
{
    switch (m_config.Protocolo) {
    case ProtocoloEscPos::Bematech:
        return Bytes({ESC, 'v', 140});
    case ProtocoloEscPos::Daruma:
        return Bytes({ESC, 'p'});
    case ProtocoloEscPos::Star:
        return Bytes({0x07});
    default:
        // The first parameter picks the drawer connector's pin, the other two the pulse's on and
        // off times.
        return Bytes({ESC, 'p', 0, 25, 250});
    }
}

} // namespace dev
