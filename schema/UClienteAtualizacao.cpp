/*
 * Sends form fields and fetches files over HTTP through synchronous calls, and checks a file
 * against a detached signature. Requests are built in one place, so posts and downloads share the
 * same headers, redirect rule and time limit; a nested event loop then turns Qt's asynchronous
 * reply into a call that returns when it is done. The signature check reads the file from disk, so
 * it has to come after a download that returned true.
 */
#include "UClienteAtualizacao.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <sodium.h>

namespace
{

constexpr int kTempoLimiteMs = 30000;
constexpr int kTentativas = 3;

QNetworkRequest Pedido(const QString &url)
{
    QNetworkRequest r{QUrl(url)};
    r.setRawHeader("Accept", "text/html, */*");
    r.setRawHeader("User-Agent", "Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:25.0) Gecko/20100101 Firefox/25.0");
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt counts this limit against silence on the line, not total duration: a long download goes
    // on while bytes keep arriving.
    r.setTransferTimeout(kTempoLimiteMs);
    return r;
}

void Aguardar(QNetworkReply *reply)
{
    // A finished reply does not emit the signal again, so entering the loop then would wait
    // forever.
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

QString PostarUmaVez(QNetworkAccessManager &rede, const QString &url, const QString &campo, const QString &valor)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart parte;
    parte.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(campo));
    parte.setBody(valor.toUtf8());
    form->append(parte);
    QNetworkReply *reply = rede.post(Pedido(url), form);
    // The reply reads the form while sending, so the form must live as long; as its child it is
    // freed with it.
    form->setParent(reply);
    Aguardar(reply);
    QString resposta;
    if (reply->error() == QNetworkReply::NoError)
        resposta = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return resposta;
}

} // namespace

QString PostarFormulario(const QString &url, const QString &campo, const QString &valor)
{
    QNetworkAccessManager rede;
    for (int i = 0; i < kTentativas; ++i) {
        const QString r = PostarUmaVez(rede, url, campo, valor);
        if (!r.isEmpty())
            return r;
    }
    return QString();
}

bool BaixarArquivo(const QString &url, const QString &arquivo, QProgressBar *barra)
{
    QFile saida(arquivo);
    // Opened before the request: an unwritable path costs no network traffic, but an existing file
    // is emptied even if the download then fails.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QNetworkAccessManager rede;
    QNetworkReply *reply = rede.get(Pedido(url));
    bool gravou = true;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray bloco = reply->readAll();
        if (saida.write(bloco) != bloco.size())
            gravou = false;
    });
    if (barra)
        QObject::connect(reply, &QNetworkReply::downloadProgress, barra, [barra](qint64 recebido, qint64 total) {
            // The total is -1 while the length is unknown, and the maximum then stays as it was.
            // The bar takes int, so 3000000000 bytes are shown as 2147483647.
            if (total > 0)
                barra->setMaximum(int(qMin<qint64>(total, INT_MAX)));
            barra->setValue(int(qMin<qint64>(recebido, INT_MAX)));
        });
    Aguardar(reply);
    // Picks up bytes not yet taken by readyRead; with none left, 0 written equals size 0.
    const QByteArray resto = reply->readAll();
    if (saida.write(resto) != resto.size())
        gravou = false;
    const bool ok = gravou && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    saida.close();
    if (!ok)
        saida.remove();
    return ok;
}

bool AssinaturaConfere(const QString &arquivo, const QByteArray &assinatura, const QByteArray &chavePublica)
{
    // sodium_init gives 1 when already initialised, so only a negative result is a failure. The
    // sizes are checked because the verification reads fixed lengths from bare pointers.
    if (sodium_init() < 0 || assinatura.size() != crypto_sign_BYTES ||
        chavePublica.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dados = f.readAll();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                       reinterpret_cast<const unsigned char *>(dados.constData()),
                                       quint64(dados.size()),
                                       reinterpret_cast<const unsigned char *>(chavePublica.constData())) == 0;
}
