/*
 * Resolves a printer port name into a port object, without opening it. An installed factory takes
 * precedence; otherwise the name is tried as a raw queue, then through the workstation's table and
 * the usual local names, and finally as a network address. Whatever destination results is checked
 * by its form before a file, serial, TCP or queue port is built. Names that fit nothing end in
 * ErroPorta.
 */
#include "MapaPortas.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace dev
{

namespace
{

FabricaPortas &Fabrica()
{
    // Built on first use, so it is ready even if called during the start-up of other static
    // objects.
    static FabricaPortas fabrica;
    return fabrica;
}

// Queue names as CUPS allows them; a leading dash would read as an option of lp.
bool FilaValida(const QString &fila)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    return re.match(fila).hasMatch();
}

// Accepts a literal IP address or dot-separated names, each of up to 63 letters, digits and dashes
// and not starting with a dash.
bool HostValido(const QString &host)
{
    if (!QHostAddress(host).isNull())
        return true;
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,62})(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,62}))*$"));
    return re.match(host).hasMatch();
}

// A destination starting with a slash can come only from the table, because CriarPorta passes the
// operator's own text here only when it starts with "RAW:".
std::unique_ptr<Porta> PortaDoDispositivo(const QString &nome, const QString &destino, const MapaPortas &mapa,
                                          const ParametrosSerial &serial)
{
    if (destino.startsWith(QLatin1String("RAW:"), Qt::CaseInsensitive)) {
        const QString fila = destino.mid(4).trimmed();
        if (!FilaValida(fila))
            throw ErroPorta(QStringLiteral("Nome de fila de impressão inválido: %1").arg(fila));
        return CriarPortaFila(fila, mapa.ProgramaLp);
    }
    if (destino.startsWith(QLatin1Char('/'))) {
        // USB and parallel printer class devices take plain writes; the rest are serial lines.
        if (destino.startsWith(QLatin1String("/dev/usb/lp")) || destino.startsWith(QLatin1String("/dev/lp")) ||
            !destino.startsWith(QLatin1String("/dev/")))
            return CriarPortaArquivo(destino);
        return CriarPortaSerial(destino, serial);
    }
    QString host;
    quint16 porta = 0;
    if (LerEnderecoRede(destino, host, porta))
        return CriarPortaTcp(host, porta);
    throw ErroPorta(QStringLiteral("Destino inválido para a porta %1: %2").arg(nome, destino));
}

} // namespace

QString MapaPortas::Dispositivo(const QString &nome) const
{
    const QString chave = nome.trimmed().toUpper();
    // Keys are compared trimmed and in upper case; an entry with a blank value counts as absent
    // and falls through to the local defaults.
    for (auto it = Entradas.cbegin(); it != Entradas.cend(); ++it)
        if (it.key().trimmed().toUpper() == chave && !it.value().trimmed().isEmpty())
            return it.value().trimmed();
    static const QRegularExpression local(QStringLiteral("^(COM|LPT)([1-9][0-9]?)$"));
    const auto m = local.match(chave);
    if (m.hasMatch()) {
        // Linux counts from zero: COM1 becomes /dev/ttyS0 and LPT2 becomes /dev/lp1. COM0 and
        // COM100 do not match the pattern.
        const int n = m.captured(2).toInt() - 1;
        return m.captured(1) == QLatin1String("COM") ? QStringLiteral("/dev/ttyS%1").arg(n)
                                                     : QStringLiteral("/dev/lp%1").arg(n);
    }
    if (chave == QLatin1String("USB"))
        return QStringLiteral("/dev/usb/lp0");
    return {};
}

bool LerEnderecoRede(const QString &texto, QString &host, quint16 &porta)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("TCP:"), Qt::CaseInsensitive))
        t = t.mid(4);
    QString h = t;
    quint16 p = 9100;
    const int doisPontos = t.lastIndexOf(QLatin1Char(':'));
    // Only a single colon separates a port: "impressora:9101" splits, while an IPv6 literal with
    // several colons stays whole and takes port 9100.
    if (doisPontos > 0 && t.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint n = t.mid(doisPontos + 1).toUInt(&ok);
        if (!ok || n == 0 || n > 65535)
            return false;
        h = t.left(doisPontos);
        p = quint16(n);
    }
    if (h.isEmpty() || !HostValido(h))
        return false;
    // The outputs are written only on success, so callers keep their values when the result is
    // false.
    host = h;
    porta = p;
    return true;
}

std::unique_ptr<Porta> CriarPorta(const QString &nome, const MapaPortas &mapa, const ParametrosSerial &serial)
{
    const QString n = nome.trimmed();
    if (n.isEmpty())
        throw ErroPorta(QStringLiteral("Porta da impressora não informada."));
    // Before the table lookup, so an entry cannot redirect an explicit queue.
    if (n.startsWith(QLatin1String("RAW:"), Qt::CaseInsensitive))
        return PortaDoDispositivo(n, n, mapa, serial);
    const QString destino = mapa.Dispositivo(n);
    if (!destino.isEmpty())
        return PortaDoDispositivo(n, destino, mapa, serial);
    // Checked after the table, which lets a share name with backslashes work once it has an entry.
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')))
        throw ErroPorta(
            QStringLiteral(
                "A porta %1 não está configurada nesta estação (seção \"Portas\" do arquivo de configuração).")
                .arg(n));
    QString host;
    quint16 porta = 0;
    // A plain word unknown to the table can pass as a host name here, and then fails only when the
    // port is opened.
    if (LerEnderecoRede(n, host, porta))
        return CriarPortaTcp(host, porta);
    throw ErroPorta(QStringLiteral("Porta da impressora inválida: %1").arg(n));
}

void DefinirFabricaPortas(FabricaPortas fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<Porta> AbrirPortaPeloNome(const QString &nome, const MapaPortas &mapa, const ParametrosSerial &serial)
{
    // The factory receives no table, and the checks in CriarPorta do not run for it.
    if (Fabrica())
        return Fabrica()(nome, serial);
    return CriarPorta(nome, mapa, serial);
}

} // namespace dev
