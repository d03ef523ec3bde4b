#include "UDownload.h"

#include "ProgressBarEx.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUrl>
#include <QWidget>

namespace
{
bool g_running = false; // the event loop of a download lets the operator ask for another

// Keeps the operator's input out of every window while a download runs, and
// throws it away: keys and clicks held back and replayed afterwards would
// land on whatever is on screen by then. Painting and timers go on.
class BloqueioDeEntrada : public QObject
{
public:
    BloqueioDeEntrada() { QCoreApplication::instance()->installEventFilter(this); }
    ~BloqueioDeEntrada() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *alvo, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The close box of a window: the program cannot end mid-download.
            if (alvo->isWidgetType() && static_cast<QWidget *>(alvo)->isWindow() && e->spontaneous()) {
                e->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};
} // namespace

// The bar is only declared in the header: its pointer is handled here.
TProgressBarEx *TBindStatusCallback::ProgressBar() const
{
    return m_progress;
}

void TBindStatusCallback::SetProgressBar(TProgressBarEx *bar)
{
    m_progress = bar;
}

TProgressBarEx *TDownload::ProgressBar() const
{
    return m_progress;
}

void TDownload::SetProgressBar(TProgressBarEx *bar)
{
    m_progress = bar;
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
    BloqueioDeEntrada bloqueio;
    QEventLoop laco;
    connect(resposta, &QIODevice::readyRead, &laco, gravar);
    connect(resposta, &QNetworkReply::downloadProgress, &laco,
            [this](qint64 recebido, qint64 total) { m_bsc.OnProgress(recebido, total); });
    connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // The windows keep painting; what the operator types or clicks meanwhile is dropped.
    laco.exec();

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
