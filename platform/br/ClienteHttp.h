// One HTTP GET at a time for the registry and postal look-ups. The caller
// waits for the answer, but the wait runs the event loop, so the window keeps
// painting and the operator can cancel; a time-out ends a silent server.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace br
{

enum class ResultadoHttp {
    Respondeu,     // an answer came, whatever its status
    SemConexao,    // no route to the service: host unknown, refused, no network
    TempoEsgotado, // the service did not answer in time
    Cancelado,     // the operator gave up
    Falhou         // any other failure of the transfer (its text in Erro)
};

struct RespostaHttp {
    ResultadoHttp Resultado = ResultadoHttp::Falhou;
    int Status = 0;
    QByteArray Corpo;
    QByteArray TipoConteudo;
    QString Erro;
};

using CabecalhosHttp = QList<QPair<QByteArray, QByteArray>>;

class ClienteHttp : public QObject
{
    Q_OBJECT
public:
    explicit ClienteHttp(QObject *parent = nullptr);
    ~ClienteHttp() override;

    // Milliseconds without an answer before the request is given up.
    void SetTempoLimite(int ms) { m_tempoLimite = ms; }
    int TempoLimite() const { return m_tempoLimite; }

    RespostaHttp Get(const QUrl &url, const CabecalhosHttp &cabecalhos = {});
    bool Esperando() const { return !m_resposta.isNull(); }

public Q_SLOTS:
    // Ends the waiting request as cancelled; nothing when none waits.
    void Cancelar();

Q_SIGNALS:
    // Around the wait, so that a form can offer its cancel button.
    void Iniciou();
    void Terminou();

private:
    QNetworkAccessManager *m_rede;
    QPointer<QNetworkReply> m_resposta;
    int m_tempoLimite = 30000;
    bool m_cancelado = false;
};

// The headers the company-registration API is asked with.
CabecalhosHttp CabecalhosJson();

} // namespace br
