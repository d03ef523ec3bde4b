/*
 * Carries raw bytes to a printer over a serial line, a device file, a TCP connection or a print
 * queue, behind one interface. The expected order is Abrir, Escrever as often as needed, Concluir
 * at the end of a job, then Fechar. The first three kinds send during Escrever, while the queue
 * kind only gathers bytes there and submits them as one job in Concluir. Failures to open or send
 * are thrown as ErroPorta with a text for the operator.
 */
#include "Porta.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>

namespace dev
{

ErroPorta::ErroPorta(const QString &texto) : std::runtime_error(texto.toStdString())
{
}

// Reads words such as "BAUD=9600 DATA=8 HANDSHAKE=RTS/CTS", in any order and letter case. Unknown
// words and unusable numbers are skipped without an error, leaving the default in place.
ParametrosSerial ParametrosSerial::Ler(const QString &texto)
{
    ParametrosSerial p;
    const auto palavras = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &palavra : palavras) {
        const QString chave = palavra.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString valor = palavra.section(QLatin1Char('='), 1).trimmed().toUpper();
        bool ok = false;
        if (chave == QLatin1String("BAUD")) {
            const int n = valor.toInt(&ok);
            if (ok && n > 0)
                p.Baud = n;
        } else if (chave == QLatin1String("DATA")) {
            const int n = valor.toInt(&ok);
            if (ok && n >= 5 && n <= 8)
                p.BitsDados = n;
        } else if (chave == QLatin1String("HANDSHAKE")) {
            // Both flags are set from the same word, so they are never on together and any other
            // value turns both off.
            p.HandshakeDtrDsr = valor == QLatin1String("DTR/DSR");
            p.HandshakeRtsCts = valor == QLatin1String("RTS/CTS");
        }
    }
    return p;
}

namespace
{

class PortaSerial : public Porta
{
public:
    PortaSerial(const QString &dispositivo, const ParametrosSerial &p) : m_dispositivo(dispositivo), m_parametros(p)
    {
        m_porta.setPortName(dispositivo);
    }
    void Abrir() override
    {
        if (!m_porta.open(QIODevice::WriteOnly))
            throw ErroPorta(QStringLiteral("Não foi possível abrir a porta serial %1: %2")
                                .arg(m_dispositivo, m_porta.errorString()));
        m_porta.setBaudRate(m_parametros.Baud);
        m_porta.setDataBits(QSerialPort::DataBits(m_parametros.BitsDados));
        m_porta.setParity(QSerialPort::NoParity);
        m_porta.setStopBits(QSerialPort::OneStop);
        m_porta.setFlowControl(m_parametros.HandshakeRtsCts ? QSerialPort::HardwareControl
                                                            : QSerialPort::NoFlowControl);
        // Done after opening, because Qt can change this line only on an open port.
        if (m_parametros.HandshakeDtrDsr)
            m_porta.setDataTerminalReady(true);
    }
    void Escrever(const QByteArray &bytes) override
    {
        if (m_porta.write(bytes) != bytes.size())
            throw ErroPorta(QStringLiteral("Erro ao escrever na porta %1: %2").arg(Descricao(), m_porta.errorString()));
        // write only queues the bytes in Qt, so the loop pushes them out before returning. The ten
        // seconds limit each wait, not the job: at 9600 baud, about 960 bytes a second, a long
        // label may take longer as long as bytes keep leaving.
        while (m_porta.bytesToWrite() > 0)
            if (!m_porta.waitForBytesWritten(10000))
                throw ErroPorta(
                    QStringLiteral("Erro ao escrever na porta %1: %2").arg(Descricao(), m_porta.errorString()));
    }
    void Fechar() override { m_porta.close(); }
    QString Descricao() const override { return m_dispositivo; }

private:
    QSerialPort m_porta;
    QString m_dispositivo;
    ParametrosSerial m_parametros;
};

class PortaArquivo : public Porta
{
public:
    explicit PortaArquivo(const QString &dispositivo) : m_arquivo(dispositivo) {}
    void Abrir() override
    {
        // A device that is not there (a printer never plugged, a port this
        // machine lacks) is said, never replaced by a new file in its place.
        if (!QFileInfo::exists(m_arquivo.fileName()))
            throw ErroPorta(QStringLiteral("Não foi possível abrir o dispositivo %1: o dispositivo não existe nesta "
                                           "estação.")
                                .arg(m_arquivo.fileName()));
        // Append: a plain file standing in for a device keeps every job.
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered | QIODevice::ExistingOnly))
            throw ErroPorta(QStringLiteral("Não foi possível abrir o dispositivo %1: %2")
                                .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    }
    void Escrever(const QByteArray &bytes) override
    {
        // The file is unbuffered, so a device's refusal shows up here and not later at close.
        if (m_arquivo.write(bytes) != bytes.size())
            throw ErroPorta(QStringLiteral("Erro ao escrever no dispositivo %1: %2")
                                .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    }
    void Fechar() override { m_arquivo.close(); }
    QString Descricao() const override { return m_arquivo.fileName(); }

private:
    QFile m_arquivo;
};

class PortaTcp : public Porta
{
public:
    // The same limit in milliseconds serves the connection, each wait while sending and the
    // disconnection.
    PortaTcp(const QString &host, quint16 porta, int esperaMs) : m_host(host), m_porta(porta), m_espera(esperaMs) {}
    void Abrir() override
    {
        m_socket.connectToHost(m_host, m_porta, QIODevice::WriteOnly);
        if (!m_socket.waitForConnected(m_espera))
            throw ErroPorta(QStringLiteral("Não foi possível conectar à impressora %1: %2")
                                .arg(Descricao(), m_socket.errorString()));
    }
    void Escrever(const QByteArray &bytes) override
    {
        // The state is tested again because the printer may have dropped the connection since
        // Abrir.
        if (m_socket.state() != QAbstractSocket::ConnectedState || m_socket.write(bytes) != bytes.size())
            throw ErroPorta(
                QStringLiteral("Erro ao enviar à impressora %1: %2").arg(Descricao(), m_socket.errorString()));
        while (m_socket.bytesToWrite() > 0)
            if (!m_socket.waitForBytesWritten(m_espera))
                throw ErroPorta(
                    QStringLiteral("Erro ao enviar à impressora %1: %2").arg(Descricao(), m_socket.errorString()));
    }
    void Fechar() override
    {
        if (m_socket.state() == QAbstractSocket::ConnectedState) {
            m_socket.disconnectFromHost();
            // With nothing left to send the socket may already be unconnected, and then there is
            // nothing to wait for.
            if (m_socket.state() != QAbstractSocket::UnconnectedState)
                m_socket.waitForDisconnected(m_espera);
        }
        // Resets a socket that is still connecting or did not close in time, discarding unsent
        // data, so the port can be opened again.
        m_socket.abort();
    }
    QString Descricao() const override { return QStringLiteral("%1:%2").arg(m_host).arg(m_porta); }

private:
    QTcpSocket m_socket;
    QString m_host;
    quint16 m_porta;
    int m_espera;
};

// Bytes stay in memory until Concluir; destroying the port without Concluir or Fechar drops them.
class PortaFila : public Porta
{
public:
    PortaFila(const QString &fila, const QString &programa) : m_fila(fila), m_programa(programa) {}
    // There is nothing to open, so a wrong queue name or a missing program is noticed only in
    // Concluir.
    void Abrir() override {}
    void Escrever(const QByteArray &bytes) override { m_job += bytes; }
    void Concluir() override
    {
        // Makes a repeated call harmless, such as the one from Fechar after a job has gone out.
        if (m_job.isEmpty())
            return;
        // The buffer is emptied before the program runs, so a failed job is not submitted a second
        // time by Fechar.
        const QByteArray job = std::exchange(m_job, {});
        QProcess lp;
        // Arguments go as a list, with no shell to interpret them; "raw" asks CUPS to pass the
        // printer commands on unfiltered.
        lp.start(m_programa, {QStringLiteral("-d"), m_fila, QStringLiteral("-o"), QStringLiteral("raw")});
        if (!lp.waitForStarted(10000))
            throw ErroPorta(QStringLiteral("Não foi possível executar %1 para a fila %2: %3")
                                .arg(m_programa, m_fila, lp.errorString()));
        lp.write(job);
        // lp reads its standard input to the end, so without this it would keep waiting for more
        // data.
        lp.closeWriteChannel();
        // Covers a timeout, a crash and a non-zero exit alike. The detail is what the program
        // wrote to standard error, which may be empty. A program still running after 30 seconds is
        // killed when lp goes out of scope.
        if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
            throw ErroPorta(QStringLiteral("A fila de impressão %1 recusou o trabalho: %2")
                                .arg(m_fila, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
    }
    // Submits whatever was written without a Concluir, and can therefore throw, unlike the other
    // ports' Fechar.
    void Fechar() override { Concluir(); }
    QString Descricao() const override { return QStringLiteral("RAW:") + m_fila; }

private:
    QString m_fila;
    QString m_programa;
    QByteArray m_job;
};

} // namespace

std::unique_ptr<Porta> CriarPortaSerial(const QString &dispositivo, const ParametrosSerial &parametros)
{
    return std::make_unique<PortaSerial>(dispositivo, parametros);
}

std::unique_ptr<Porta> CriarPortaArquivo(const QString &dispositivo)
{
    return std::make_unique<PortaArquivo>(dispositivo);
}

std::unique_ptr<Porta> CriarPortaTcp(const QString &host, quint16 porta, int esperaMs)
{
    return std::make_unique<PortaTcp>(host, porta, esperaMs);
}

std::unique_ptr<Porta> CriarPortaFila(const QString &fila, const QString &programaLp)
{
    return std::make_unique<PortaFila>(fila, programaLp);
}

} // namespace dev
