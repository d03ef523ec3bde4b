/*
 * Answers HTTP requests on the loopback interface with replies set by the test and records what
 * was asked. Each socket collects bytes in its own buffer until the headers and the announced body
 * are complete; then Responder picks a reply by method and path, and the connection is closed.
 * Everything runs on Qt signals, so the server's thread needs a running event loop while a client
 * talks to it.
 */
#include "ServicoAtualizacaoTeste.h"

#include <QRegularExpression>
#include <QTcpSocket>

namespace
{

QByteArray Resposta(int codigo, const QByteArray &texto, const QByteArray &corpo, const QByteArray &extra = {})
{
    // Each line in extra must bring its own line end, because the blank line that closes the
    // headers follows directly.
    return "HTTP/1.1 " + QByteArray::number(codigo) + ' ' + texto +
           "\r\nContent-Length: " + QByteArray::number(corpo.size()) +
           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n" + extra + "\r\n" + corpo;
}

} // namespace

ServicoAtualizacaoTeste::ServicoAtualizacaoTeste()
{
    // Port 0 lets the system pick a free port, so parallel runs do not collide; Base() reports the
    // one chosen.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = nextPendingConnection())
            Atender(s);
    });
}

QString ServicoAtualizacaoTeste::Base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void ServicoAtualizacaoTeste::Atender(QTcpSocket *s)
{
    // A request may arrive in several pieces, so the buffer has to outlive a single readyRead. It
    // is freed when the socket disconnects.
    auto *buffer = new QByteArray;
    connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
        delete buffer;
        s->deleteLater();
    });
    connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
        buffer->append(s->readAll());
        const qsizetype fim = buffer->indexOf("\r\n\r\n");
        if (fim < 0)
            return;
        const QList<QByteArray> linhas = buffer->left(fim).split('\n');
        const QList<QByteArray> pedido = linhas.value(0).trimmed().split(' ');
        QMap<QByteArray, QByteArray> cab;
        for (int i = 1; i < linhas.size(); ++i) {
            const qsizetype p = linhas[i].indexOf(':');
            if (p > 0)
                cab[linhas[i].left(p).trimmed().toLower()] = linhas[i].mid(p + 1).trimmed();
        }
        const qsizetype tamanho = cab.value("content-length").toLongLong();
        // The 4 is the length of the blank-line marker. With the headers ending at 120 and a
        // Content-Length of 30, the request is complete at 154 bytes; without that header the body
        // counts as empty.
        if (buffer->size() < fim + 4 + tamanho)
            return;
        const QByteArray corpo = buffer->mid(fim + 4, tamanho);
        buffer->clear();
        s->write(Responder(pedido.value(0), QString::fromUtf8(pedido.value(1)), cab, corpo));
        // Qt sends the pending bytes before it closes the socket, so the reply is not cut off.
        s->disconnectFromHost();
    });
}

QByteArray ServicoAtualizacaoTeste::Responder(const QByteArray &metodo, const QString &caminho,
                                              const QMap<QByteArray, QByteArray> &cab, const QByteArray &corpo)
{
    Caminhos << caminho;
    if (metodo == "POST") {
        Cabecalhos = cab;
        // Skips further header lines of a form part, then captures its value up to the line break
        // before the next boundary. The dot also matches line breaks, so a value may span lines.
        static const QRegularExpression campo(
            QStringLiteral("name=\"([^\"]+)\"\\r\\n(?:[^\\r\\n]+\\r\\n)*\\r\\n(.*?)\\r\\n--"),
            QRegularExpression::DotMatchesEverythingOption);
        auto it = campo.globalMatch(QString::fromUtf8(corpo));
        while (it.hasNext()) {
            const auto m = it.next();
            Campos[m.captured(1)] = m.captured(2);
        }
        if (caminho == QStringLiteral("/services.php"))
            return Resposta(200, "OK", PrimeiraResposta.toUtf8());
        if (caminho == QStringLiteral("/atualizacao.com/servico.php"))
            return Resposta(200, "OK", SegundaResposta.toUtf8());
    } else if (metodo == "GET") {
        if (caminho == QStringLiteral("/pacote.zlib"))
            return Resposta(302, "Found", QByteArray(), "Location: " + Base().toUtf8() + "/arquivos/pacote.zlib\r\n");
        if (caminho == QStringLiteral("/arquivos/pacote.zlib"))
            return Resposta(200, "OK", Pacote);
        // With no signature set the request falls through to the 404, which lets a test offer a
        // package without one.
        if (caminho == QStringLiteral("/pacote.zlib.sig") && !Assinatura.isEmpty())
            return Resposta(200, "OK", Assinatura);
    }
    return Resposta(404, "Not Found", "nada");
}
