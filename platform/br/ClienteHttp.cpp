/*
 * Makes a waiting HTTP GET out of Qt's asynchronous network classes. Get walks the redirects
 * itself and calls Pedir once for each hop with what is left of the time limit. Pedir spins a
 * local event loop until the reply finishes, then turns the flags and the reply's state into one
 * RespostaHttp. The flags for cancel, timeout and size live in the object: Get clears them at its
 * start, and callbacks inside the loop set them. m_resposta marks the transfer under way.
 */
#include "ClienteHttp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace br
{

namespace
{

// Kinds of failure that mean the service cannot be reached at all.
bool SemRota(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    // Failures outside the list, such as a failed TLS handshake, end as Falhou when no HTTP status
    // came.
    default:
        return false;
    }
}

// The same scheme, host and port: where an account may be sent.
bool MesmaOrigem(const QUrl &a, const QUrl &b)
{
    // A missing port is filled in from the scheme, so an https address without a port and the same
    // one with port 443 count as one origin.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// With 5, the first request and five redirects make at most six transfers; a sixth redirect ends
// the look-up.
constexpr int MaximoRedirecionamentos = 5;

} // namespace

CabecalhosHttp CabecalhosJson()
{
    return {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
            {"Accept-Charset", "UTF-8, *;q=0.8"},
            {"Content-Type", "application/json"},
            {"Cache-Control", "no-cache"},
            {"Pragma", "no-cache"}};
}

ClienteHttp::ClienteHttp(QObject *parent) : QObject(parent), m_rede(new QNetworkAccessManager(this))
{
}

ClienteHttp::~ClienteHttp()
{
    if (m_resposta)
        m_resposta->abort();
}

void ClienteHttp::Cancelar()
{
    // Also between two requests of one look-up (a redirect): the next one ends at once.
    m_cancelado = true;
    // Aborting makes the reply emit finished, which quits the loop in Pedir; the flag set above
    // makes the outcome read as Cancelado.
    if (m_resposta)
        m_resposta->abort();
}

RespostaHttp ClienteHttp::Get(const QUrl &url, const CabecalhosHttp &cabecalhos, const CabecalhosHttp &credenciais)
{
    // The wait runs the event loop, so a click can call Get again meanwhile. That call fails at
    // once and leaves the running look-up and its flags alone.
    if (m_resposta) {
        RespostaHttp r;
        r.Erro = QStringLiteral("Já existe uma consulta em andamento.");
        return r;
    }
    // Cleared before Iniciou is emitted, so a cancel made by a slot of that signal still counts.
    m_cancelado = m_esgotado = m_grande = false;
    QElapsedTimer relogio;
    relogio.start();
    QUrl destino = url;
    Q_EMIT Iniciou();
    RespostaHttp r;
    for (int saltos = 0;; ++saltos) {
        QNetworkRequest pedido(destino);
        pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (const auto &[nome, valor] : cabecalhos)
            pedido.setRawHeader(nome, valor);
        // Each hop is compared with the address first asked for, not with the previous hop;
        // `cabecalhos` go to every hop.
        if (MesmaOrigem(destino, url))
            for (const auto &[nome, valor] : credenciais)
                pedido.setRawHeader(nome, valor);
        // With a limit of 30000 ms and 12000 ms spent, the next hop gets 18000 ms.
        r = Pedir(pedido, m_tempoLimite - relogio.elapsed());
        const QUrl proximo = r.Resultado == ResultadoHttp::Respondeu && r.Status >= 300 && r.Status < 400
                                 ? destino.resolved(QUrl::fromEncoded(r.Local))
                                 : QUrl();
        // An empty Location would resolve to the current address, hence the second test. A 3xx
        // status without one, such as 304, is returned as a plain answer.
        if (!proximo.isValid() || r.Local.isEmpty())
            break;
        // An https service is never left for plain http; a loop ends.
        const bool seguro = destino.scheme() != QLatin1String("https") || proximo.scheme() == QLatin1String("https");
        if (saltos >= MaximoRedirecionamentos || !seguro ||
            (proximo.scheme() != QLatin1String("http") && proximo.scheme() != QLatin1String("https"))) {
            // Drops the redirect's status and body and puts Resultado back to its default, Falhou.
            r = {};
            r.Erro = QStringLiteral("O serviço redirecionou a consulta para um endereço não aceito.");
            break;
        }
        destino = proximo;
    }
    Q_EMIT Terminou();
    return r;
}

RespostaHttp ClienteHttp::Pedir(const QNetworkRequest &pedido, qint64 prazo)
{
    RespostaHttp r;
    QNetworkReply *resposta = m_rede->get(pedido);
    m_resposta = resposta;
    QEventLoop laco;
    QTimer relogio;
    relogio.setSingleShot(true);
    connect(&relogio, &QTimer::timeout, resposta, [this, resposta] {
        m_esgotado = true;
        resposta->abort();
    });
    // Read as it comes, so that an endless answer is stopped at the limit
    // rather than gathered in memory.
    const auto recusarGrande = [this, resposta, &r] {
        m_grande = true;
        r.Corpo.clear();
        resposta->abort();
    };
    // A Content-Length above the limit ends the transfer at the headers. A missing header reads as
    // 0 and leaves the check to the count below.
    connect(resposta, &QNetworkReply::metaDataChanged, &laco, [resposta, recusarGrande] {
        if (resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong() > TamanhoMaximo)
            recusarGrande();
    });
    connect(resposta, &QNetworkReply::readyRead, &laco, [resposta, &r, recusarGrande] {
        // Asks for at most one byte past the limit: that byte proves the answer too large, and the
        // body never holds more.
        r.Corpo += resposta->read(TamanhoMaximo + 1 - r.Corpo.size());
        if (r.Corpo.size() > TamanhoMaximo)
            recusarGrande();
    });
    connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    if (m_cancelado) {
        resposta->abort();
    } else if (prazo <= 0) {
        m_esgotado = true;
        resposta->abort();
    } else {
        // QTimer takes an int, so a longer remainder is clamped.
        relogio.start(int(std::min<qint64>(prazo, std::numeric_limits<int>::max())));
    }
    // An abort above may already have finished the reply. Entering the loop then would wait for a
    // signal that has already gone by.
    if (!resposta->isFinished())
        laco.exec();
    relogio.stop();
    // From here Cancelar only raises its flag, which the next Pedir of the same look-up checks.
    m_resposta.clear();

    const auto erro = resposta->error();
    r.Status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Collects what no readyRead delivered; an aborted reply may be closed already.
    if (!m_grande && resposta->isOpen())
        r.Corpo += resposta->read(TamanhoMaximo + 1 - r.Corpo.size());
    if (r.Corpo.size() > TamanhoMaximo) {
        m_grande = true;
        r.Corpo.clear();
    }
    r.TipoConteudo = resposta->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    r.Local = resposta->rawHeader("Location");
    r.Erro = resposta->errorString();
    // The flags come before the status, because an aborted reply may already carry a status such
    // as 200 and would pass for an answer.
    if (m_cancelado) {
        r.Resultado = ResultadoHttp::Cancelado;
    } else if (m_esgotado) {
        r.Resultado = ResultadoHttp::TempoEsgotado;
        r.Corpo.clear();
        // Rounds up to whole seconds: 1500 ms reads as 2. The figure is the limit of the whole
        // look-up, not this hop's share.
        r.Erro = QStringLiteral("O serviço não respondeu em %1 segundos.").arg((m_tempoLimite + 999) / 1000);
    } else if (m_grande) {
        r.Resultado = ResultadoHttp::Falhou;
        r.Status = 0;
        r.Erro =
            QStringLiteral("A resposta do serviço passou de %1 MB e foi recusada.").arg(TamanhoMaximo / (1024 * 1024));
    } else if (r.Status != 0) {
        r.Resultado = ResultadoHttp::Respondeu; // an HTTP error status is an answer too
    } else if (SemRota(erro)) {
        r.Resultado = ResultadoHttp::SemConexao;
    } else {
        r.Resultado = ResultadoHttp::Falhou;
    }
    resposta->deleteLater();
    return r;
}

} // namespace br
