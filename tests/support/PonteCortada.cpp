/*
 * Relays TCP between a database client and the test server, and drops a link at a chosen command.
 * One thread accepts clients and starts a thread for each link; that thread passes server bytes on
 * as they come but splits the client's into packets, to recognise a command before it is
 * forwarded. The test's thread arms a cut, which the first matching packet on any link uses up.
 * The command and the hook are shared under m_mutexComando. PelaPonte lends an existing connection
 * to the bridge for a scope, and LigacaoQueCai ends a session with reconnection refused.
 */
#include "PonteCortada.h"

#include "TestDatabase.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace testsupport
{

namespace
{

bool EnviarTudo(int aFd, const char *aDados, size_t aTamanho)
{
    // A send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL makes a
    // closed peer an error result instead of a signal that would end the test program.
    while (aTamanho > 0) {
        const ssize_t n = ::send(aFd, aDados, aTamanho, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        aDados += n;
        aTamanho -= size_t(n);
    }
    return true;
}

int ConectarServidor(int aPorta)
{
    ServerParams p = TestServer();
    // A positive port means a server on this machine; otherwise the test server's own host and
    // port are used.
    if (aPorta > 0) {
        p.Host = QStringLiteral("127.0.0.1");
        p.Port = aPorta;
    }
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo *enderecos = nullptr;
    const std::string host = p.Host.isEmpty() ? std::string("127.0.0.1") : p.Host.toStdString();
    if (::getaddrinfo(host.c_str(), std::to_string(p.Port).c_str(), &dica, &enderecos) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address until one connects; when none does, fd is still -1.
    for (addrinfo *a = enderecos; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(enderecos);
    return fd;
}

// A whole packet of the client's at the start of the buffer: its size, else 0.
size_t PacoteInteiro(const std::string &aBuffer)
{
    if (aBuffer.size() < 4)
        return 0;
    const auto *b = reinterpret_cast<const unsigned char *>(aBuffer.data());
    // The first three bytes hold the body's length, lowest byte first, and the fourth is the
    // sequence number. A COMMIT query has a body of 7 bytes, the command byte and six letters, so
    // its packet measures 4 + 7 = 11.
    const size_t tamanho = 4 + (size_t(b[0]) | size_t(b[1]) << 8 | size_t(b[2]) << 16);
    return aBuffer.size() >= tamanho ? tamanho : 0;
}

// A COM_QUERY whose text is COMMIT (how the client library commits).
bool EhCommit(const std::string &aPacote)
{
    if (aPacote.size() < 5 || static_cast<unsigned char>(aPacote[4]) != 0x03)
        return false;
    const std::string texto = aPacote.substr(5);
    // The length must be exactly six, so a longer statement that merely begins with COMMIT does
    // not count.
    return texto.size() == 6 && ::strncasecmp(texto.c_str(), "COMMIT", 6) == 0;
}

// A COM_QUERY whose text begins with aInicio, letter case aside.
bool ComecaCom(const std::string &aPacote, const std::string &aInicio)
{
    return aPacote.size() >= 5 + aInicio.size() && static_cast<unsigned char>(aPacote[4]) == 0x03 &&
           ::strncasecmp(aPacote.c_str() + 5, aInicio.c_str(), aInicio.size()) == 0;
}

// A COM_QUERY writing a transaction's commit mark.
bool EhMarca(const std::string &aPacote)
{
    static const std::string inicio = std::string("INSERT INTO ") + data::Connection::CommitMarkTable;
    // Unlike ComecaCom, this comparison minds letter case, and it needs at least one more
    // character after the table's name.
    return aPacote.size() > 5 + inicio.size() && static_cast<unsigned char>(aPacote[4]) == 0x03 &&
           aPacote.compare(5, inicio.size(), inicio) == 0;
}

} // namespace

PonteCortada::PonteCortada(int aPortaDoServidor) : m_portaDoServidor(aPortaDoServidor)
{
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    // The port stays zero, so the system picks a free one and getsockname tells which. Bridges can
    // then run side by side without agreeing on numbers.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (::bind(m_escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0 ||
        ::listen(m_escuta, 16) != 0 || ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho) != 0)
        return;
    m_porta = ntohs(endereco.sin_port);
    m_aceitador = std::thread([this] { Aceitar(); });
}

PonteCortada::~PonteCortada()
{
    // The loops look at this flag at least every 100 ms while they wait in poll. The acceptor is
    // joined first, so that no link is added while the links are being joined.
    m_fim = true;
    if (m_aceitador.joinable())
        m_aceitador.join();
    std::lock_guard trava(m_mutex);
    for (std::thread &t : m_ligacoes)
        t.join();
    std::lock_guard travaSeguros(m_mutexSeguros);
    // Sockets held back after a cut close only now, once no link thread can add another.
    for (const int fd : m_seguros) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    if (m_escuta >= 0)
        ::close(m_escuta);
}

void PonteCortada::Cortar(const std::string &aComando, bool aSoGravacao, Corte aCorte)
{
    // An empty command makes the cut wait for a COMMIT, and aSoGravacao then narrows it to a
    // transaction that wrote its commit mark. With a command given, its beginning decides and
    // aSoGravacao has no effect.
    std::lock_guard trava(m_mutexComando);
    m_comando = aComando;
    m_soGravacao = aSoGravacao;
    m_corte = aCorte;
}

void PonteCortada::Apontar(data::Connection &c) const
{
    // The numeric address keeps the client on TCP; MySQL clients take "localhost" to mean the
    // local socket, which would bypass the bridge.
    c.SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    c.SetParam(QStringLiteral("Port"), QString::number(m_porta));
}

PelaPonte::PelaPonte(const PonteCortada &aPonte, data::Connection &aConexao, std::function<void()> aAntesDeVoltar)
    : m_conexao(aConexao), m_original(aConexao.Params()), m_antesDeVoltar(std::move(aAntesDeVoltar))
{
    // The original parameters are already kept by now, and the new ones serve the connection made
    // after this disconnect.
    m_conexao.Disconnect();
    aPonte.Apontar(m_conexao);
    m_conexao.Connect();
}

PelaPonte::~PelaPonte()
{
    // The hook runs while the connection still points at the bridge, before it goes back to its
    // own server.
    if (m_antesDeVoltar)
        m_antesDeVoltar();
    m_conexao.Disconnect();
    m_conexao.Params() = m_original;
    try {
        m_conexao.Connect();
    } catch (const std::exception &) {
        // The next test's set-up connects it again.
    }
}

void LigacaoQueCai::Cair()
{
    // Refusal comes first: a client that notices its ended session at once must not get a new one
    // through the bridge.
    m_ponte.RecusarLigacoes(true);
    // Dropped already (a read failed since): nothing to end.
    if (m_conexao.Connected())
        KillSession(m_conexao.ThreadId());
}

void PonteCortada::AntesDoCommitQueGrava(std::function<void()> aAntes)
{
    // The hook serves a single COMMIT and runs on the link's thread, not on the caller's.
    std::lock_guard trava(m_mutexComando);
    m_antesDoCommit = std::move(aAntes);
}

void PonteCortada::Aceitar()
{
    while (!m_fim) {
        pollfd p{m_escuta, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int cliente = ::accept(m_escuta, nullptr, nullptr);
        if (cliente < 0)
            continue;
        // A refused client is accepted and closed at once, so its connection fails during the
        // handshake instead of waiting.
        if (m_recusar) {
            ::close(cliente);
            continue;
        }
        std::lock_guard trava(m_mutex);
        m_ligacoes.emplace_back([this, cliente] { Ligar(cliente); });
    }
}

void PonteCortada::Ligar(int aCliente)
{
    const int servidor = ConectarServidor(m_portaDoServidor);
    std::string doCliente;
    char bloco[65536];
    bool aberta = servidor >= 0;
    bool marcada = false; // the transaction on the link wrote its commit mark
    bool cortada = false;
    while (aberta && !m_fim) {
        pollfd p[2] = {{aCliente, POLLIN, 0}, {servidor, POLLIN, 0}};
        if (::poll(p, 2, 100) <= 0)
            continue;
        if (p[1].revents) {
            const ssize_t n = ::recv(servidor, bloco, sizeof bloco, 0);
            aberta = n > 0 && EnviarTudo(aCliente, bloco, size_t(n));
        }
        if (!aberta || !p[0].revents)
            continue;
        const ssize_t n = ::recv(aCliente, bloco, sizeof bloco, 0);
        if (n <= 0)
            break;
        doCliente.append(bloco, size_t(n));
        // Packet by packet, so that a COMMIT is seen whole before it goes on.
        while (aberta) {
            // An incomplete packet stays in the buffer until later reads finish it, while several
            // that arrived together are handled one by one.
            const size_t tamanho = PacoteInteiro(doCliente);
            if (tamanho == 0)
                break;
            const std::string pacote = doCliente.substr(0, tamanho);
            doCliente.erase(0, tamanho);
            const bool commit = EhCommit(pacote);
            std::string comando;
            std::function<void()> antes;
            {
                std::lock_guard trava(m_mutexComando);
                comando = m_comando;
                // Swapping empties the shared hook, so it cannot run for a second COMMIT.
                if (commit && marcada)
                    antes.swap(m_antesDoCommit);
            }
            // Called with the lock released, so the hook may itself arm a cut or set another hook,
            // both of which take that lock.
            if (antes)
                antes();
            // With no command set and m_soGravacao on, the COMMIT of a transaction that only read
            // passes untouched and the cut stays armed for the one that wrote.
            const bool alvo = comando.empty() ? commit && (marcada || !m_soGravacao) : ComecaCom(pacote, comando);
            // The exchange takes and disarms the cut in one step, so two links cannot both use it.
            const Corte corte = alvo ? m_corte.exchange(Corte::Nenhum) : Corte::Nenhum;
            if (corte != Corte::Nenhum && !comando.empty()) {
                std::lock_guard trava(m_mutexComando);
                m_comando.clear();
            }
            // The mark lasts from its INSERT up to the next COMMIT, which clears it for the
            // following transaction on the same link.
            marcada = !commit && (marcada || EhMarca(pacote));
            if (corte == Corte::AntesDoServidor) {
                aberta = false;
            } else if (corte == Corte::DepoisDaResposta) {
                // The server's whole answer is read and dropped: the commit is done.
                std::string resposta;
                const bool enviado = EnviarTudo(servidor, pacote.data(), pacote.size());
                // Waiting for one whole packet proves that the server has answered; closing right
                // after the send could leave the outcome unknown.
                while (enviado && PacoteInteiro(resposta) == 0) {
                    const ssize_t r = ::recv(servidor, bloco, sizeof bloco, 0);
                    if (r <= 0)
                        break;
                    resposta.append(bloco, size_t(r));
                }
                aberta = false;
            } else {
                aberta = EnviarTudo(servidor, pacote.data(), pacote.size());
            }
            if (corte != Corte::Nenhum) {
                // Refusal begins before the client's socket is closed below, so a client that
                // reconnects on seeing the drop is already turned away.
                if (m_recusarAposCorte.exchange(false))
                    m_recusar = true;
                ++m_cortes;
                cortada = true;
            }
        }
    }
    // A held socket keeps the server from noticing that the client is gone, so its session lives
    // on until the bridge is destroyed.
    if (servidor >= 0 && cortada && m_segurar) {
        std::lock_guard trava(m_mutexSeguros);
        m_seguros.push_back(servidor);
    } else if (servidor >= 0) {
        ::shutdown(servidor, SHUT_RDWR);
        ::close(servidor);
    }
    ::shutdown(aCliente, SHUT_RDWR);
    ::close(aCliente);
}

} // namespace testsupport
