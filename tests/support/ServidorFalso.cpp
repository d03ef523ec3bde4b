/*
 * Plays an HTTP server whose answers are chosen by path prefix. A new connection's bytes gather in
 * a buffer per socket until the headers are complete; the request is then recorded and the first
 * matching route decides the answer, or a 404 goes out. Routes are put at the front of the list,
 * so the latest one set wins. Everything runs through signals and timers, so nothing is answered
 * unless the owning thread's event loop turns.
 */
#include "ServidorFalso.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport
{

ServidorFalso::ServidorFalso() : m_servidor(new QTcpServer(this))
{
    // Port 0 lets the system pick a free one, which Endereco reads back.
    m_servidor->listen(QHostAddress::LocalHost, 0);
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket *s = m_servidor->nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Ler(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                // The buffer is keyed by the socket's address, so it goes before the socket does;
                // deletion is deferred because the socket is still emitting this signal.
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
}

ServidorFalso::~ServidorFalso() = default;

QString ServidorFalso::Endereco() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor->serverPort());
}

void ServidorFalso::Responder(const QString &prefixo, int status, const QByteArray &corpo, const QByteArray &tipo)
{
    // A broad prefix set later hides a narrower one: "/" set after "/a" answers "/a" too.
    m_rotas.prepend({prefixo, {status, corpo, tipo, {}, Modo::Responde}});
}

void ServidorFalso::ResponderDepois(const QString &prefixo, int ms, int status, const QByteArray &corpo)
{
    Resposta r{status, corpo, "application/json; charset=utf-8", {}, Modo::Responde};
    r.Demora = ms;
    m_rotas.prepend({prefixo, r});
}

void ServidorFalso::Calar(const QString &prefixo)
{
    m_rotas.prepend({prefixo, {0, {}, {}, {}, Modo::Cala}});
}

void ServidorFalso::Gotejar(const QString &prefixo)
{
    m_rotas.prepend({prefixo, {200, {}, {}, {}, Modo::Goteja}});
}

void ServidorFalso::SemFim(const QString &prefixo)
{
    m_rotas.prepend({prefixo, {200, {}, {}, {}, Modo::SemFim}});
}

void ServidorFalso::Redirecionar(const QString &prefixo, const QString &destino)
{
    m_rotas.prepend({prefixo, {302, {}, "text/plain", destino.toUtf8(), Modo::Responde}});
}

void ServidorFalso::Pingar(QTcpSocket *s)
{
    // Owned by the socket, so the dripping ends when the socket is deleted.
    auto *t = new QTimer(s);
    connect(t, &QTimer::timeout, s, [s] { s->write("{"); });
    t->start(500);
}

void ServidorFalso::Jorrar(QTcpSocket *s)
{
    // Another 64 KB each time the last ones left, until the client hangs up.
    const QByteArray bloco(64 * 1024, 'x');
    // The first write below starts the chain. Waiting for an empty queue keeps at most one block
    // in memory, however slowly the client reads.
    connect(s, &QTcpSocket::bytesWritten, s, [this, s, bloco] {
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() == 0) {
            s->write(bloco);
            // Counted when queued, so the total grows in steps of 65536.
            m_enviados += bloco.size();
        }
    });
    s->write(bloco);
    m_enviados += bloco.size();
}

void ServidorFalso::Ler(QTcpSocket *s)
{
    // A request may come in pieces; without the blank line the bytes stay here for the next call.
    QByteArray &b = m_buffers[s];
    b += s->readAll();
    const int fim = b.indexOf("\r\n\r\n");
    if (fim < 0)
        return;
    const QList<QByteArray> linhas = b.left(fim).split('\n');
    b.clear();
    Pedido p;
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; value() yields an empty path for a malformed line
    // instead of reading out of range.
    p.Caminho = QString::fromUtf8(linhas.value(0).split(' ').value(1));
    for (int i = 1; i < linhas.size(); ++i) {
        const int dp = linhas[i].indexOf(':');
        if (dp > 0)
            p.Cabecalhos.insert(linhas[i].left(dp).trimmed().toLower(), linhas[i].mid(dp + 1).trimmed());
    }
    m_pedidos.append(p);
    for (const auto &[prefixo, r] : m_rotas) {
        if (!p.Caminho.startsWith(prefixo))
            continue;
        switch (r.Como) {
        case Modo::Cala:
            return; // keeps the connection open and silent
        case Modo::Goteja:
        case Modo::SemFim:
            // With no Content-Length, only closing the connection would end the body, and neither
            // mode closes it.
            s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            if (r.Como == Modo::Goteja)
                Pingar(s);
            else
                Jorrar(s);
            return;
        case Modo::Responde:
            break;
        }
        const QByteArray resposta = "HTTP/1.1 " + QByteArray::number(r.Status) + " X\r\nContent-Type: " + r.Tipo +
                                    (r.Local.isEmpty() ? QByteArray() : "\r\nLocation: " + r.Local) +
                                    "\r\nContent-Length: " + QByteArray::number(r.Corpo.size()) +
                                    "\r\nConnection: close\r\n\r\n" + r.Corpo;
        // disconnectFromHost sends what is still queued before it closes.
        const auto enviar = [s, resposta] {
            s->write(resposta);
            s->disconnectFromHost();
        };
        // The socket is the timer's context: if it is deleted during the delay, the answer is
        // dropped.
        if (r.Demora > 0)
            QTimer::singleShot(r.Demora, s, enviar);
        else
            enviar();
        return;
    }
    s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    s->disconnectFromHost();
}

QString EnderecoSemServico()
{
    QTcpServer t;
    t.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = t.serverPort();
    // Listening only served to obtain a free port number; it is released before the address is
    // returned.
    t.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(porta);
}

} // namespace testsupport
