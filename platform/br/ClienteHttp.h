// One HTTP GET at a time for the registry and postal look-ups. The caller
// waits for the answer, but the wait runs the event loop, so the window keeps
// painting and the operator can cancel. The time limit is a deadline for the
// whole look-up (redirects included), so a server that drips its answer ends
// too; an answer larger than any real one is refused; redirects are followed
// here, and an account's headers go only to the address asked for.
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
class QNetworkRequest;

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
    QByteArray Local; // where a redirect points
    QString Erro;
};

using CabecalhosHttp = QList<QPair<QByteArray, QByteArray>>;

class ClienteHttp : public QObject
{
    Q_OBJECT
public:
    explicit ClienteHttp(QObject *parent = nullptr);
    ~ClienteHttp() override;

    // Milliseconds the whole request may take before it is given up.
    void SetTempoLimite(int ms) { m_tempoLimite = ms; }
    int TempoLimite() const { return m_tempoLimite; }

    // The largest answer taken; a larger one ends the request as Falhou.
    static constexpr qint64 TamanhoMaximo = 2 * 1024 * 1024;

    // `credenciais` (an Authorization header) are sent only to the scheme,
    // host and port of `url`: a redirect elsewhere goes without them.
    RespostaHttp Get(const QUrl &url, const CabecalhosHttp &cabecalhos = {}, const CabecalhosHttp &credenciais = {});
    bool Esperando() const { return !m_resposta.isNull(); }

public Q_SLOTS:
    // Ends the look-up under way as cancelled; nothing when none is.
    void Cancelar();

Q_SIGNALS:
    // Around the wait, so that a form can offer its cancel button.
    void Iniciou();
    void Terminou();

private:
    // One transfer, no redirect followed, ended by `prazo` at the latest.
    RespostaHttp Pedir(const QNetworkRequest &pedido, qint64 prazo);

    QNetworkAccessManager *m_rede;
    QPointer<QNetworkReply> m_resposta;
    int m_tempoLimite = 30000;
    bool m_cancelado = false;
    bool m_esgotado = false;
    bool m_grande = false;
};

// The headers the company-registration API is asked with.
CabecalhosHttp CabecalhosJson();

} // namespace br
