#include "UDownload.h"

#include "ProgressBarEx.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>

namespace
{
bool g_running = false; // the event loop of a download lets the operator ask for another
}

void TBindStatusCallback::OnProgress(qint64 progress, qint64 progressMax)
{
    if (!m_progress)
        return;
    if (progressMax > 0)
        m_progress->SetMax(double(progressMax));
    m_progress->SetPosition(double(progress));
}

TDownload::TDownload(QObject *owner) : QObject(owner)
{
}

bool TDownload::Running()
{
    return g_running;
}

bool TDownload::Execute()
{
    if (m_url.isEmpty())
        throw EDownloadError(QStringLiteral("Informe a URL"));
    if (m_file.isEmpty())
        throw EDownloadError(QStringLiteral("Informe o arquivo de destino"));
    if (g_running)
        throw EDownloadError(QStringLiteral("Já existe um download em andamento."));
    g_running = true;
    struct Fim {
        ~Fim() { g_running = false; }
    } fim;

    m_bsc.SetProgressBar(m_progress);
    const QUrl url(m_url);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;

    QSaveFile destino(m_file);
    if (!destino.open(QIODevice::WriteOnly))
        return false;

    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setTransferTimeout(60000);
    QNetworkReply *resposta = rede.get(pedido);
    bool gravou = true;
    auto gravar = [&] {
        const QByteArray bloco = resposta->readAll();
        if (gravou && destino.write(bloco) != bloco.size()) {
            gravou = false;
            resposta->abort();
        }
    };
    QEventLoop laco;
    connect(resposta, &QIODevice::readyRead, &laco, gravar);
    connect(resposta, &QNetworkReply::downloadProgress, &laco,
            [this](qint64 recebido, qint64 total) { m_bsc.OnProgress(recebido, total); });
    connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // The window keeps painting; the operator's input waits until the end.
    laco.exec(QEventLoop::ExcludeUserInputEvents);

    gravar();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok =
        gravou && resposta->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
    resposta->deleteLater();
    if (!ok) {
        destino.cancelWriting();
        return false;
    }
    return destino.commit();
}
