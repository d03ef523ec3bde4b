// A stand-in for the registry, postal and authority services on 127.0.0.1:
// each path answers what the test set (status, body), never answers, drips
// its answer, never ends it, or redirects elsewhere, so that time-outs,
// cancels, size limits and redirects can be shown. It runs on the test's own event
// loop, which the look-ups keep turning while they wait.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace testsupport
{

struct Pedido {
    QString Caminho;                          // path with its query
    QHash<QByteArray, QByteArray> Cabecalhos; // names in lower case
};

class ServidorFalso : public QObject
{
    Q_OBJECT
public:
    ServidorFalso();
    ~ServidorFalso() override;

    QString Endereco() const; // "http://127.0.0.1:port"
    // The answer of every path that begins with the prefix.
    void Responder(const QString &prefixo, int status, const QByteArray &corpo,
                   const QByteArray &tipo = "application/json; charset=utf-8");
    // The answer, but only `ms` milliseconds after the request came (a slow line).
    void ResponderDepois(const QString &prefixo, int ms, int status, const QByteArray &corpo);
    // Paths beginning with the prefix get no answer at all.
    void Calar(const QString &prefixo);
    // An answer that sends one byte every half second and never ends.
    void Gotejar(const QString &prefixo);
    // An answer of no stated length that never ends, sent as fast as it is read.
    void SemFim(const QString &prefixo);
    // A 302 to `destino` (an absolute address).
    void Redirecionar(const QString &prefixo, const QString &destino);
    // Bytes written to answers that never end.
    qint64 Enviados() const { return m_enviados; }
    const QList<Pedido> &Pedidos() const { return m_pedidos; }

private:
    void Ler(QTcpSocket *s);
    enum class Modo { Responde, Cala, Goteja, SemFim };
    struct Resposta {
        int Status = 0;
        QByteArray Corpo, Tipo, Local;
        Modo Como = Modo::Responde;
        int Demora = 0; // milliseconds before the answer
    };
    void Pingar(QTcpSocket *s);
    void Jorrar(QTcpSocket *s);
    QTcpServer *m_servidor;
    QList<QPair<QString, Resposta>> m_rotas;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Pedido> m_pedidos;
    qint64 m_enviados = 0;
};

// An address where nothing listens.
QString EnderecoSemServico();

} // namespace testsupport
