// The ways bytes reach a receipt printer: a serial line, a device file (USB or
// parallel printer class devices), a TCP socket (network printers) and a raw
// job on a print queue. Every failure is a dev::ErroPorta with a Portuguese text.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

namespace dev
{

class ErroPorta : public std::runtime_error
{
public:
    explicit ErroPorta(const QString &texto);
};

// Serial settings in the printer drivers' own form ("BAUD=38400 HANDSHAKE=DTR/DSR").
struct ParametrosSerial {
    int Baud = 9600;
    int BitsDados = 8;
    // The printers' DTR/DSR handshake, which the serial layer has no flow
    // control for: DTR is raised and the line runs without flow control.
    bool HandshakeDtrDsr = false;
    bool HandshakeRtsCts = false;

    // Reads "BAUD=n", "DATA=n" and "HANDSHAKE=DTR/DSR|RTS/CTS" in any order;
    // unknown words are ignored, an unreadable number keeps the default.
    static ParametrosSerial Ler(const QString &texto);
};

class Porta
{
public:
    virtual ~Porta() = default;
    // Opens the way to the printer; throws ErroPorta.
    virtual void Abrir() = 0;
    // Sends the bytes (all of them or an ErroPorta).
    virtual void Escrever(const QByteArray &bytes) = 0;
    // Ends a unit of work (a queue submits its job here); the port stays usable.
    virtual void Concluir() {}
    virtual void Fechar() = 0;
    // What the operator sees in messages, e.g. "COM1 (/dev/ttyS0)".
    virtual QString Descricao() const = 0;
};

std::unique_ptr<Porta> CriarPortaSerial(const QString &dispositivo, const ParametrosSerial &parametros);
// A device file, or a plain file standing in for one; either must exist.
std::unique_ptr<Porta> CriarPortaArquivo(const QString &dispositivo);
// Waits at most `esperaMs` for the connection and for each write.
std::unique_ptr<Porta> CriarPortaTcp(const QString &host, quint16 porta, int esperaMs = 5000);
// Bytes sent with `programaLp -d fila -o raw` (an argument list, no shell), one job per Concluir.
std::unique_ptr<Porta> CriarPortaFila(const QString &fila, const QString &programaLp = QStringLiteral("lp"));

} // namespace dev
