// Program update and the workstation lock.
//
// The lock is this machine's row in table `block`: while it exists other
// workstations are refused. It is taken atomically across connections (a
// server-side named lock around the check and the insert) and an error
// always means "not allowed". While the row stands, a session of the holder
// keeps a server lock named after it; a row whose holder's session is gone
// (the workstation died) is taken over, with a line in the log.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace data
{
class Connection;
}
class TJanelaDownload;
class QTemporaryDir;

enum class TTipoAtualizador { Manual, Automatica };

enum TSituacaoAtualizacao { saSemAtualizacao, saAtualizacaoPendente, saAtualizando, saAtualizacaoConcluida };

struct TRetornoAtualizacao {
    TSituacaoAtualizacao Situacao = saSemAtualizacao;
    QString Mensagem;
};

class TAtualizador
{
public:
    TAtualizador();
    ~TAtualizador();
    TAtualizador(const TAtualizador &) = delete;
    TAtualizador &operator=(const TAtualizador &) = delete;

    data::Connection *Conector = nullptr;
    qint32 VersaoBD = 0;

    // Throws "TAtualizador.Execute: \r" + the cause after releasing the lock.
    TRetornoAtualizacao Execute(TTipoAtualizador Tipo);

    // True when this machine holds the lock afterwards (taken now or before).
    bool BloquearConexoes();
    // True when no other machine holds the lock (a holder that is gone does not
    // count). An error refuses, except a database that has no `block` table
    // yet (nobody can hold the lock there).
    bool ChecaPermissaoConexao();
    // Removes this machine's row; the connection is left closed in every case.
    bool LiberaConexoes();
    // The server session that keeps this machine's row alive (0: none held here).
    qulonglong SessaoGuarda() const;
    // Ends the other sessions on this database, on every server of a cluster.
    // The own session is never killed; when ManterConexao is false it is
    // closed normally afterwards. Returns the servers (address:port) whose
    // sessions could not be ended.
    QStringList MatarConexoes(bool ManterConexao);
    // The operator's message for those servers (empty when there are none).
    static QString AvisoNaoEncerrados(const QStringList &servidores);

    // Where the last package was downloaded: a folder of that run only under
    // the temporary folder, "Atualizador", the module code and ".zlib" (empty
    // before a download started).
    QString ArquivoDownload() const { return m_arquivo; }
    // The wait window of the last download (none before one started).
    TJanelaDownload *JanelaEspera() const { return m_janela.get(); }

    // The program folder as the updater receives it: no blanks, no colons,
    // no backslashes.
    static QString CodificarPasta(const QString &pasta);

private:
    static QString NomeGuarda(data::Connection &c, const QString &serial);
    bool Guardar(const QString &serial);
    bool OutraMaquinaAtiva(const QString &serial, QStringList &abandonadas);
    static void RegistrarAbandonadas(const QStringList &abandonadas, const QString &serial);
    // Ends the guard and the lease's renewal.
    void Soltar();
    TRetornoAtualizacao Executar(TTipoAtualizador Tipo);
    TRetornoAtualizacao Encerrar(TSituacaoAtualizacao situacao, const QString &mensagem);
    QString MontarPedido() const;
    QString LerResposta(const QString &resposta);
    void Baixar(const QString &url);
    QString ConferirPacote(const QString &url);
    void DescartarPacote();
    bool DecidirBloqueio();
    void IniciarAtualizador();

    QString m_arquivo;
    QString m_md5;
    std::unique_ptr<TJanelaDownload> m_janela;
    class Renovador;
    std::unique_ptr<data::Connection> m_guarda;
    std::unique_ptr<Renovador> m_renovador; // after the guard: it goes first
    std::unique_ptr<QTemporaryDir> m_pasta;
};
