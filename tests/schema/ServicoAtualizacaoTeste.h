// A stand-in for the vendor's update service on 127.0.0.1: answers the two
// form posts and serves the package (through a redirect) and its signature.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTcpServer>

class ServicoAtualizacaoTeste : public QTcpServer
{
public:
    ServicoAtualizacaoTeste();

    QString Base() const; // http://127.0.0.1:port
    QString UrlServico() const { return Base() + QStringLiteral("/services.php"); }
    QString UrlReal() const { return Base() + QStringLiteral("/atualizacao.com/servico.php"); }
    QString UrlPacote() const { return Base() + QStringLiteral("/pacote.zlib"); }

    // What the service answers to each exchange.
    QString PrimeiraResposta;
    QString SegundaResposta;
    QByteArray Pacote;
    QByteArray Assinatura;

    // What it received.
    QStringList Caminhos;                    // every request path, in order
    QMap<QString, QString> Campos;           // last value of each form field
    QMap<QByteArray, QByteArray> Cabecalhos; // headers of the last form post (lower-case names)

private:
    void Atender(QTcpSocket *s);
    QByteArray Responder(const QByteArray &metodo, const QString &caminho, const QMap<QByteArray, QByteArray> &cab,
                         const QByteArray &corpo);
};
