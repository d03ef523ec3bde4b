// A TCP bridge between a connection and the test server that drops the link
// at the next COMMIT the client sends: before the server gets it (nothing is
// stored), or after the server answered it (stored, the answer lost), the
// two ways a session lost during COMMIT itself can end. Every later session
// through the bridge works as a plain one. It runs on threads of its own:
// the client blocks the test's thread while it waits for an answer.
#pragma once

#include "Connection.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{

class PonteCortada
{
public:
    // Listens on 127.0.0.1 for the test server (TestServer()), or for the
    // server on 127.0.0.1 at aPortaDoServidor.
    explicit PonteCortada(int aPortaDoServidor = 0);
    ~PonteCortada();
    PonteCortada(const PonteCortada &) = delete;
    PonteCortada &operator=(const PonteCortada &) = delete;

    int Porta() const { return m_porta; }
    // Points a connection's server and port at the bridge (the rest stays).
    void Apontar(data::Connection &c) const;

    enum class Corte { Nenhum, AntesDoServidor, DepoisDaResposta };
    // The next COMMIT of any session through the bridge drops its link so.
    void CortarNoCommit(Corte aCorte) { Cortar({}, false, aCorte); }
    // The same at the next COMMIT of a transaction that wrote (its commit
    // mark just before it): the commits that end reads pass.
    void CortarNoCommitQueGrava(Corte aCorte) { Cortar({}, true, aCorte); }
    // The same at the next statement of any session that begins with aInicio
    // (as "RENAME TABLE", letter case aside) in place of a COMMIT.
    void CortarNoComando(const std::string &aInicio, Corte aCorte) { Cortar(aInicio, false, aCorte); }
    // Before the next COMMIT of a transaction that wrote goes on to the
    // server, runs aAntes on the bridge's thread while the client waits for
    // the answer: what befalls the server between the commit mark and COMMIT.
    void AntesDoCommitQueGrava(std::function<void()> aAntes);
    // While set, every new link is dropped at once: a server that does not
    // answer a reconnection.
    void RecusarLigacoes(bool aRecusar) { m_recusar = aRecusar; }
    // While set, a link dropped at a COMMIT stays open towards the server
    // until the bridge goes: a server that has not noticed the drop, whose
    // session lives on.
    void SegurarServidor(bool aSegurar) { m_segurar = aSegurar; }
    // The same from the next cut on (the sessions opened before it still work).
    void RecusarLigacoesAposOCorte(bool aRecusar) { m_recusarAposCorte = aRecusar; }
    // How many links were dropped at a COMMIT.
    int Cortes() const { return m_cortes; }

private:
    void Cortar(const std::string &aComando, bool aSoGravacao, Corte aCorte);
    void Aceitar();
    void Ligar(int aCliente);

    int m_escuta = -1;
    int m_porta = 0;
    int m_portaDoServidor = 0;
    std::atomic<Corte> m_corte{Corte::Nenhum};
    std::atomic<int> m_cortes{0};
    std::atomic<bool> m_soGravacao{false};
    std::atomic<bool> m_recusar{false};
    std::atomic<bool> m_segurar{false};
    std::atomic<bool> m_recusarAposCorte{false};
    std::atomic<bool> m_fim{false};
    std::thread m_aceitador;
    std::mutex m_mutex;
    std::vector<std::thread> m_ligacoes;
    std::mutex m_mutexSeguros;  // apart: the bridge's end holds m_mutex while its links end
    std::vector<int> m_seguros; // server sides kept open (SegurarServidor)
    std::mutex m_mutexComando;
    std::string m_comando; // empty: the cut is at a COMMIT
    std::function<void()> m_antesDoCommit;
};

// One case of a table of actions cut at their own commit: the action, where
// the link drops, and whether the server then refuses every new session.
template <class TAcao> struct CasoDeCorte {
    const char *Nome;
    TAcao Como;
    PonteCortada::Corte Onde;
    bool SemReconexao;
};

// For its scope, a connection goes through the bridge (disconnected,
// pointed at it, connected again); then back to its own server the same way,
// after aAntesDeVoltar (closing what reads through it).
class PelaPonte
{
public:
    PelaPonte(const PonteCortada &aPonte, data::Connection &aConexao, std::function<void()> aAntesDeVoltar = {});
    ~PelaPonte();
    PelaPonte(const PelaPonte &) = delete;
    PelaPonte &operator=(const PelaPonte &) = delete;

private:
    data::Connection &m_conexao;
    QMap<QString, QString> m_original;
    std::function<void()> m_antesDeVoltar;
};

// For its scope a connection goes through a bridge of its own that, once
// Cair() is called, takes no link back until Voltar(): its session is ended
// as the link drops, so that its next statement fails after the operator is
// asked to reconnect (a read that cannot be made, the server away).
class LigacaoQueCai
{
public:
    explicit LigacaoQueCai(data::Connection &aConexao, std::function<void()> aAntesDeVoltar = {})
        : m_conexao(aConexao), m_pela(m_ponte, aConexao, std::move(aAntesDeVoltar))
    {
    }
    int Porta() const { return m_ponte.Porta(); }
    void Cair();
    void Voltar() { m_ponte.RecusarLigacoes(false); }

private:
    data::Connection &m_conexao;
    PonteCortada m_ponte;
    PelaPonte m_pela;
};

} // namespace testsupport
