#include "ClienteHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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
    default:
        return false;
    }
}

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
    if (!m_resposta)
        return;
    m_cancelado = true;
    m_resposta->abort();
}

RespostaHttp ClienteHttp::Get(const QUrl &url, const CabecalhosHttp &cabecalhos)
{
    RespostaHttp r;
    if (m_resposta) {
        r.Erro = QStringLiteral("Já existe uma consulta em andamento.");
        return r;
    }
    QNetworkRequest pedido(url);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setTransferTimeout(m_tempoLimite);
    for (const auto &[nome, valor] : cabecalhos)
        pedido.setRawHeader(nome, valor);

    m_cancelado = false;
    QNetworkReply *resposta = m_rede->get(pedido);
    m_resposta = resposta;
    QEventLoop laco;
    connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    Q_EMIT Iniciou();
    if (!resposta->isFinished())
        laco.exec();
    Q_EMIT Terminou();
    m_resposta.clear();

    const auto erro = resposta->error();
    r.Status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (resposta->isOpen())
        r.Corpo = resposta->readAll();
    r.TipoConteudo = resposta->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    r.Erro = resposta->errorString();
    if (m_cancelado)
        r.Resultado = ResultadoHttp::Cancelado;
    else if (erro == QNetworkReply::OperationCanceledError || erro == QNetworkReply::TimeoutError)
        r.Resultado = ResultadoHttp::TempoEsgotado; // the transfer time-out aborts the reply
    else if (r.Status != 0)
        r.Resultado = ResultadoHttp::Respondeu; // an HTTP error status is an answer too
    else if (SemRota(erro))
        r.Resultado = ResultadoHttp::SemConexao;
    else
        r.Resultado = ResultadoHttp::Falhou;
    resposta->deleteLater();
    return r;
}

} // namespace br
