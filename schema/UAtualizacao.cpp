#include "UAtualizacao.h"
#include "ProgramFolder.h"

#include "Connection.h"
#include "Transaction.h"
#include "UAmbienteAtualizacao.h"
#include "UClienteAtualizacao.h"
#include "UConfig.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UJanelaDownload.h"
#include "UMensagem.h"
#include "UString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

const QString kNomeAtualizador = QStringLiteral("Atualizador.exe");
const QString kOutraMaquina =
    QStringLiteral("O Banco de dados está sendo atualizado por outra máquina por favor tente novamente mais tarde");
// The lease of a workstation's row as other servers of a cluster judge it:
// its holder renews it this often, and a lease not renewed for the longer
// time was left by a workstation that died.
constexpr int kRenovaLeaseSegundos = 20;
constexpr int kLeaseSegundos = 90;

QString ChaveLease(const QString &serial)
{
    return QStringLiteral("block.") + serial;
}

QString Texto(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString CodigoPrograma()
{
    return GetCodigoModulo(QCoreApplication::applicationFilePath());
}

QString VersaoPrograma()
{
    return GetVersaoArquivo(QCoreApplication::applicationFilePath());
}

// The table whose one-based positions name the cipher's key and variant in the exchange.
QString TabelaCifra()
{
    return AlfabetoCripto(3);
}

QDate UltimaChecagem()
{
    return ConfigIni ? ConfigIni->UltChecAtualizacao() : QDate();
}

void GravarUltimaChecagem()
{
    if (ConfigIni)
        ConfigIni->SetUltChecAtualizacao(QDate::currentDate());
}

void Aviso(const QString &texto)
{
    ExibirMensagem(texto, QStringLiteral("Atualização"), ui::MbIconInformation);
}

} // namespace

QString TAtualizador::CodificarPasta(const QString &pasta)
{
    QString p = pasta;
    p.replace(u' ', u'|');
    p.replace(u':', u'^');
    p.replace(u'\\', u'~');
    return p;
}

// ------------------------------------------------------------ workstation lock

// A workstation's row in `block` stands for as long as the workstation lives.
// On the server it is connected to, its guard session holds a server lock
// named after it; a row whose lock nobody holds was left by a workstation that
// died. Server locks are local to one server, so the row also has a lease that
// every server of a cluster reads: the row "block.<serial>" of `serializacao`,
// with the server that holds the guard and the time its holder last renewed it.

namespace
{

// The server a session runs on, as the lease names it.
const QString kEsteServidor = QStringLiteral("CONCAT(@@hostname, ':', @@port)");

QString NomeQuoted(const QString &nome)
{
    return QLatin1Char('`') + QString(nome).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

} // namespace

// Renews the lease on a session of its own, from a thread of its own, so that
// a long upgrade on the program's thread does not let it run out.
class TAtualizador::Renovador
{
public:
    Renovador(const QMap<QString, QString> &parametros, const QString &banco, const QString &serial)
        : m_thread([this, parametros, banco, serial] { Rodar(parametros, banco, serial); })
    {
    }
    ~Renovador()
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fim = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    Renovador(const Renovador &) = delete;
    Renovador &operator=(const Renovador &) = delete;

private:
    void Rodar(const QMap<QString, QString> &parametros, const QString &banco, const QString &serial)
    {
        std::unique_ptr<data::Connection> c;
        std::unique_lock<std::mutex> l(m_mutex);
        while (!m_cv.wait_for(l, std::chrono::seconds(kRenovaLeaseSegundos), [this] { return m_fim; })) {
            l.unlock();
            try {
                if (!c) {
                    c = std::make_unique<data::Connection>();
                    for (const char *p : {"Server", "Port", "User_Name", "Password"})
                        c->SetParam(QLatin1String(p), parametros.value(QLatin1String(p)));
                    c->SetAutoReconnect(false);
                    c->Connect();
                }
                c->Exec(QStringLiteral("UPDATE %1.serializacao SET vida = UTC_TIMESTAMP() WHERE chave = %2")
                            .arg(NomeQuoted(banco), c->Quote(ChaveLease(serial))));
                c->Commit();
            } catch (const std::exception &) {
                c.reset(); // a new session at the next turn
            }
            l.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_fim = false;
    std::thread m_thread; // last: it starts once the rest is ready
};

TAtualizador::TAtualizador() = default;

TAtualizador::~TAtualizador() = default;

QString TAtualizador::NomeGuarda(data::Connection &c, const QString &serial)
{
    return c.Scalar(QStringLiteral("SELECT CONCAT('blk.', MD5(CONCAT(DATABASE(), '/', %1)))").arg(c.Quote(serial)))
        .toString();
}

qulonglong TAtualizador::SessaoGuarda() const
{
    return m_guarda && m_guarda->Connected() ? m_guarda->ThreadId() : 0;
}

// Holds the lock that keeps this machine's row alive, on a session of its own
// that has no database, so ending the sessions on the database spares it, and
// starts renewing the lease.
bool TAtualizador::Guardar(const QString &serial)
{
    if (SessaoGuarda() != 0)
        return true;
    const QString nome = NomeGuarda(*Conector, serial);
    const QString banco = Conector->Scalar(QStringLiteral("SELECT DATABASE()")).toString();
    auto guarda = std::make_unique<data::Connection>();
    for (const char *p : {"Server", "Port", "User_Name", "Password"})
        guarda->SetParam(QLatin1String(p), Conector->Param(QLatin1String(p)));
    guarda->SetAutoReconnect(false); // a new session would not hold the lock
    guarda->Connect();
    // Another program of this same machine may hold it already: the row is ours all the same.
    if (guarda->Scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(guarda->Quote(nome))).toInt() == 1) {
        m_guarda = std::move(guarda);
        m_renovador.reset();
        m_renovador = std::make_unique<Renovador>(Conector->Params(), banco, serial);
    }
    return true;
}

void TAtualizador::Soltar()
{
    m_renovador.reset();
    m_guarda.reset();
}

// The rows of other machines whose holder is gone go to `abandonadas` (and
// are deleted, in the caller's transaction); tells whether a live one remains.
// A holder on this server is judged by its guard lock, one on another server
// of a cluster by its lease.
bool TAtualizador::OutraMaquinaAtiva(const QString &serial, QStringList &abandonadas)
{
    const data::Rows r = Conector->Query(
        QStringLiteral("SELECT b.serial, IS_USED_LOCK(CONCAT('blk.', MD5(CONCAT(DATABASE(), '/', b.serial)))), "
                       "s.servidor = %2, s.vida >= UTC_TIMESTAMP() - INTERVAL %3 SECOND "
                       "FROM block b LEFT JOIN serializacao s ON s.chave = CONCAT('block.', b.serial) "
                       "WHERE b.serial <> %1")
            .arg(Conector->Quote(serial), kEsteServidor)
            .arg(kLeaseSegundos));
    bool ativa = false;
    abandonadas.clear();
    for (const QVariantList &linha : r.Data) {
        const bool guardaAqui = !linha.value(1).isNull();
        const bool leaseDeOutroServidor = !linha.value(2).isNull() && linha.value(2).toInt() == 0;
        if (guardaAqui || (leaseDeOutroServidor && linha.value(3).toInt() == 1))
            ativa = true;
        else
            abandonadas << linha.value(0).toString();
    }
    for (const QString &outra : abandonadas) {
        Conector->Exec(QStringLiteral("DELETE FROM block WHERE serial = ") + Conector->Quote(outra));
        Conector->Exec(QStringLiteral("DELETE FROM serializacao WHERE chave = ") + Conector->Quote(ChaveLease(outra)));
    }
    return ativa;
}

void TAtualizador::RegistrarAbandonadas(const QStringList &abandonadas, const QString &serial)
{
    for (const QString &outra : abandonadas) {
        try {
            GravarLog(QStringLiteral("A trava de atualização da máquina %1 foi abandonada (a sessão que a tomou não "
                                     "existe mais) e foi assumida pela máquina %2.")
                          .arg(outra, serial));
        } catch (const std::exception &) {
        }
    }
}

// Taking the lock writes the row "block" of `serializacao` first: two
// workstations taking it at once wait for each other on one server, and on a
// cluster one of them is undone at commit and, tried again, finds the other's row.
bool TAtualizador::BloquearConexoes()
{
    if (!Conector)
        return false;
    try {
        Conector->EnsureConnected();
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        if (serial.trimmed().isEmpty())
            return false;
        bool tomada = false;
        QStringList abandonadas;
        data::RepetirEmConflito(*Conector, [&] {
            tomada = false;
            data::Serializar(*Conector, QStringLiteral("block"));
            if (OutraMaquinaAtiva(serial, abandonadas)) {
                Conector->Commit();
                return;
            }
            // The guard first: a row is never seen without a live holder.
            Guardar(serial);
            Conector->Exec(
                QStringLiteral(
                    "INSERT INTO serializacao (chave, vezes, servidor, vida) VALUES (%1, 1, %2, UTC_TIMESTAMP()) "
                    "ON DUPLICATE KEY UPDATE vezes = vezes + 1, servidor = VALUES(servidor), vida = VALUES(vida)")
                    .arg(Conector->Quote(ChaveLease(serial)), kEsteServidor));
            if (Conector->Scalar(QStringLiteral("SELECT COUNT(*) FROM block")).toLongLong() == 0)
                Conector->Exec(QStringLiteral("INSERT INTO block SET serial = ") + Conector->Quote(serial));
            Conector->Commit();
            tomada = true;
        });
        RegistrarAbandonadas(abandonadas, serial);
        if (!tomada)
            Soltar();
        return tomada;
    } catch (const std::exception &) {
        try {
            Conector->Rollback();
        } catch (const std::exception &) {
        }
        return false;
    }
}

bool TAtualizador::ChecaPermissaoConexao()
{
    if (!Conector)
        return false;
    if (!Conector->Connected())
        return false;
    try {
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        if (Conector->Scalar(QStringLiteral("SELECT COUNT(*) FROM block WHERE serial <> ") + Conector->Quote(serial))
                .toLongLong() == 0)
            return true;
        bool ativa = true;
        QStringList abandonadas;
        data::RepetirEmConflito(*Conector, [&] {
            data::Serializar(*Conector, QStringLiteral("block"));
            ativa = OutraMaquinaAtiva(serial, abandonadas);
            Conector->Commit();
        });
        RegistrarAbandonadas(abandonadas, serial);
        return !ativa;
    } catch (const data::DbError &e) {
        // A session lost meanwhile, or a cluster node not ready yet, says
        // nothing of the lock: the connection fails as any lost one does.
        if (data::Connection::IsConnectionLost(e.Code()) || data::errors::ServerUnreachable(e.Code()))
            throw;
        // A database without the table (not created yet) has nobody holding the lock.
        return e.Code() == data::errors::NoSuchTable;
    } catch (const std::exception &) {
        return false;
    }
}

bool TAtualizador::LiberaConexoes()
{
    if (!Conector)
        return false;
    bool ok = false;
    try {
        // A fresh transaction: whatever the session had pending is not ours to
        // commit. A rollback does that without the cost of a new session.
        if (Conector->Connected())
            Conector->Rollback();
        else
            Conector->Connect();
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        // Only a machine that holds a row has anything to release; most starts
        // find none and need not serialise with the others.
        if (Conector->Scalar(QStringLiteral("SELECT COUNT(*) FROM block WHERE serial = ") + Conector->Quote(serial))
                .toLongLong() > 0) {
            data::RepetirEmConflito(*Conector, [&] {
                data::Serializar(*Conector, QStringLiteral("block"));
                Conector->Exec(QStringLiteral("DELETE FROM block WHERE serial = ") + Conector->Quote(serial));
                Conector->Exec(QStringLiteral("DELETE FROM serializacao WHERE chave = ") +
                               Conector->Quote(ChaveLease(serial)));
                Conector->Commit();
            });
        }
        ok = true;
    } catch (const std::exception &) {
        ok = false;
    }
    // The row is gone (or stays without a holder, and is taken over): the guard goes.
    Soltar();
    try {
        Conector->Disconnect();
    } catch (const std::exception &) {
    }
    return ok;
}

// The other sessions on this database: on this server, and on a cluster on
// every other server it lists, from a session opened there. Returns the
// servers whose sessions could not be ended.
QStringList TAtualizador::MatarConexoes(bool ManterConexao)
{
    if (!Conector)
        return {};
    Conector->EnsureConnected();
    const QString banco = Conector->Scalar(QStringLiteral("SELECT DATABASE()")).toString();
    auto matar = [&banco](data::Connection &c) {
        const data::Rows r = c.Query(
            QStringLiteral("SELECT ID FROM information_schema.`PROCESSLIST` WHERE DB = %1 AND ID <> CONNECTION_ID()")
                .arg(c.Quote(banco)));
        for (const QVariantList &linha : r.Data) {
            try {
                c.Exec(QStringLiteral("KILL %1").arg(linha.value(0).toULongLong()));
            } catch (const data::DbError &) {
                // a session that ended meanwhile, or one we may not end
            }
        }
        c.Commit();
    };
    matar(*Conector);
    QStringList naoEncerrados;
    const data::Rows enderecos = Conector->Query(QStringLiteral("SHOW STATUS LIKE 'wsrep_incoming_addresses'"));
    const QString este = Conector->Scalar(QStringLiteral("SELECT ") + kEsteServidor).toString();
    const QStringList lista =
        enderecos.IsEmpty() ? QStringList() : enderecos.Data[0].value(1).toString().split(QLatin1Char(','));
    for (const QString &endereco : lista) {
        const qsizetype doisPontos = endereco.lastIndexOf(QLatin1Char(':'));
        if (endereco.trimmed().isEmpty())
            continue;
        try {
            if (doisPontos <= 0) {
                // AUTO: the node does not say where clients reach it (wsrep_node_incoming_address).
                naoEncerrados
                    << QStringLiteral("um servidor sem endereço para as estações (%1)").arg(endereco.trimmed());
                continue;
            }
            data::Connection outro;
            outro.SetParam(QStringLiteral("Server"),
                           endereco.left(doisPontos).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
            outro.SetParam(QStringLiteral("Port"), endereco.mid(doisPontos + 1));
            outro.SetParam(QStringLiteral("User_Name"), Conector->Param(QStringLiteral("User_Name")));
            outro.SetParam(QStringLiteral("Password"), Conector->Param(QStringLiteral("Password")));
            outro.SetAutoReconnect(false);
            outro.Connect();
            if (outro.Scalar(QStringLiteral("SELECT ") + kEsteServidor).toString() != este)
                matar(outro);
        } catch (const std::exception &) {
            naoEncerrados << endereco.trimmed();
        }
    }
    if (!ManterConexao)
        Conector->Disconnect();
    return naoEncerrados;
}

// What to tell the operator about the servers whose sessions go on (empty: none).
QString TAtualizador::AvisoNaoEncerrados(const QStringList &servidores)
{
    if (servidores.isEmpty())
        return {};
    return QStringLiteral("Não foi possível encerrar as conexões dos servidores: %1.\rAs estações ligadas a eles "
                          "continuam conectadas.")
        .arg(servidores.join(QStringLiteral(", ")));
}

// ------------------------------------------------------------ update check

TRetornoAtualizacao TAtualizador::Execute(TTipoAtualizador Tipo)
{
    try {
        return Executar(Tipo);
    } catch (const std::exception &e) {
        if (m_janela)
            m_janela->hide();
        m_pasta.reset();
        LiberaConexoes();
        throw std::runtime_error((QStringLiteral("TAtualizador.Execute: \r") + Texto(e)).toStdString());
    }
}

// An answer that ends the check, shown to the operator in both modes.
TRetornoAtualizacao TAtualizador::Encerrar(TSituacaoAtualizacao situacao, const QString &mensagem)
{
    TRetornoAtualizacao r;
    r.Situacao = situacao;
    r.Mensagem = mensagem;
    Aviso(mensagem);
    return r;
}

// The request: CNPJ!module!version, enciphered under two random parameters
// that travel as characters of the cipher's table, then scrambled.
QString TAtualizador::MontarPedido() const
{
    const QString tabela = TabelaCifra();
    const int p1 = QRandomGenerator::global()->bounded(1, 10); // the key
    const int p2 = QRandomGenerator::global()->bounded(2, 4);  // the variant: one whose alphabet holds the request
    const QString texto = AmbienteAtualizacao().CnpjEmpresa() + u'!' + CodigoPrograma() + u'!' + VersaoPrograma();
    return EmbaralharTexto(QString(tabela.at(p2 - 1)) + tabela.at(p1 - 1) + SubstituirCripto(texto, p1, p2));
}

// The package's digest (first 32 characters) and address from the service's
// enciphered answer.
QString TAtualizador::LerResposta(const QString &resposta)
{
    const QString tabela = TabelaCifra();
    const int q2 = resposta.size() >= 2 ? int(tabela.indexOf(resposta.at(0))) + 1 : 0;
    const int q1 = resposta.size() >= 2 ? int(tabela.indexOf(resposta.at(1))) + 1 : 0;
    if (q1 < 1 || q2 < 1)
        throw std::runtime_error("Resposta inválida do serviço de atualização.");
    const QString conteudo = DesfazerSubstituicaoCripto(resposta.mid(2), q1, q2);
    if (conteudo.size() <= 32)
        throw std::runtime_error("Resposta inválida do serviço de atualização.");
    m_md5 = conteudo.left(32);
    return conteudo.mid(32).trimmed();
}

// Downloads into a folder of this run only (mode 0700, unique name), where the
// package is unpacked and the updater started: nobody else can swap a file in.
void TAtualizador::Baixar(const QString &url)
{
    m_pasta = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("Atualizador") + CodigoPrograma() + QStringLiteral("-XXXXXX")));
    if (!m_pasta->isValid())
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta da atualização: %1")
                                     .arg(m_pasta->errorString())
                                     .toStdString());
    QFile::setPermissions(m_pasta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_arquivo = m_pasta->filePath(QStringLiteral("Atualizador") + CodigoPrograma() + QStringLiteral(".zlib"));
    m_janela = std::make_unique<TJanelaDownload>();
    m_janela->show();
    BaixarArquivo(url, m_arquivo, m_janela->Barra()); // a failed download shows up in the digest check
}

// The digest announced by the service and the publisher's signature: an
// empty text when both check, else the message to show.
QString TAtualizador::ConferirPacote(const QString &url)
{
    if (MD5Arquivo(m_arquivo).compare(m_md5, Qt::CaseInsensitive) != 0)
        return QStringLiteral("O arquivo de atualização está corrompido.");
    const QString arquivoAssinatura = m_arquivo + QStringLiteral(".sig");
    QByteArray assinatura;
    if (BaixarArquivo(url + QStringLiteral(".sig"), arquivoAssinatura, nullptr)) {
        QFile f(arquivoAssinatura);
        if (f.open(QIODevice::ReadOnly))
            assinatura = f.readAll();
        QFile::remove(arquivoAssinatura);
    }
    if (!AssinaturaConfere(m_arquivo, assinatura, AmbienteAtualizacao().ChavePublica()))
        return QStringLiteral("A assinatura do arquivo de atualização não confere.");
    return QString();
}

void TAtualizador::DescartarPacote()
{
    QFile::remove(m_arquivo);
    m_pasta.reset();
}

TRetornoAtualizacao TAtualizador::Executar(TTipoAtualizador Tipo)
{
    TAmbienteAtualizacao &amb = AmbienteAtualizacao();
    if (Tipo == TTipoAtualizador::Automatica && UltimaChecagem() == QDate::currentDate())
        return {};
    if (amb.SemInternet())
        return {};
    if (!Conector)
        throw std::runtime_error("Conexão não informada.");

    const QString servico =
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("url"), QString(), *Conector).toString().trimmed();
    if (servico.isEmpty()) {
        // No service configured: nothing to ask, and nothing to say at every start.
        if (Tipo == TTipoAtualizador::Manual)
            return Encerrar(saSemAtualizacao,
                            QStringLiteral("O endereço do serviço de atualização não está configurado."));
        return {};
    }
    const QString pedido = MontarPedido();
    const QString endereco = PostarFormulario(servico, QStringLiteral("serv"), QStringLiteral("atualizar"));
    if (!endereco.contains(QStringLiteral(".com")))
        return Encerrar(saSemAtualizacao,
                        QStringLiteral("Não foi possível verificar se o sistema tem atualizações disponíveis."));
    const QString resposta = PostarFormulario(endereco.trimmed(), QStringLiteral("line"), pedido);
    if (resposta.isEmpty()) {
        GravarUltimaChecagem();
        return Encerrar(saSemAtualizacao,
                        QStringLiteral("Esta versão do sistema não possui atualizações disponíveis."));
    }

    const QString url = LerResposta(resposta);
    Baixar(url);
    const QString defeito = ConferirPacote(url);
    m_janela->hide();
    if (!defeito.isEmpty()) {
        DescartarPacote();
        return Encerrar(saAtualizacaoPendente, defeito);
    }

    // Downloaded code runs only with the publisher's signature, checked above.
    const QString pasta = m_pasta->path();
    DescompactarArquivos(m_arquivo, pasta);
    if (DecidirBloqueio()) {
        // Never end the sessions of a workstation that holds the lock itself.
        if (!BloquearConexoes()) {
            DescartarPacote();
            return Encerrar(saAtualizacaoPendente, kOutraMaquina);
        }
        const QString aviso = AvisoNaoEncerrados(MatarConexoes(false));
        if (!aviso.isEmpty())
            Aviso(aviso);
    }

    TRetornoAtualizacao r;
    r.Situacao = saAtualizando;
    r.Mensagem = QStringLiteral("Fazendo download.");
    IniciarAtualizador();
    m_pasta->setAutoRemove(false); // the updater runs from it after this program ends
    GravarUltimaChecagem();
    amb.EncerrarPrograma();
    return r;
}

// True when this workstation upgrades the database itself, so the lock is
// needed: not a secondary server, and neither the schema nor the stored
// program version is newer than this program.
bool TAtualizador::DecidirBloqueio()
{
    const QString mysql = QStringLiteral("MYSQL");
    const int qtde = GetConfig(mysql, QStringLiteral("QTDESERV"), 1, *Conector).toInt();
    const int idServ = GetConfig(mysql, QStringLiteral("IDSERV"), 1, *Conector).toInt();
    const int versaoBD = GetConfig(mysql, QStringLiteral("VERSAO_BD"), 0, *Conector).toInt();
    const QString versaoAtual =
        GetConfig(CodigoPrograma(), QStringLiteral("VersaoAtual"), QStringLiteral("0.0.0.0"), *Conector).toString();
    const bool secundario = idServ != 1 && qtde > 1;
    if (secundario || VersaoBD < versaoBD || CompararVersoes(versaoAtual, VersaoPrograma()) == 1)
        return false;
    return true;
}

void TAtualizador::IniciarAtualizador()
{
    const QString pasta = QFileInfo(m_arquivo).absolutePath() + u'/';
    const QString programa = pasta + kNomeAtualizador;
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);

    // The password reaches the updater through a file only this user can read.
    const QString arquivoSenha = pasta + QStringLiteral("Atualizador.senha");
    QFile::remove(arquivoSenha);
    QFile senha(arquivoSenha);
    if (!senha.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(arquivoSenha, senha.errorString()).toStdString());
    senha.write(Conector->Param(QStringLiteral("Password")).toUtf8());
    senha.close();

    const QString banco = Conector->Param(QStringLiteral("Database"));
    const QStringList argumentos = {Conector->Param(QStringLiteral("Server")),
                                    Conector->Param(QStringLiteral("Port")),
                                    banco,
                                    Conector->Param(QStringLiteral("User_Name")),
                                    u'@' + arquivoSenha,
                                    banco,
                                    QString::number(ChaveCripto),
                                    CodificarPasta(QDir::toNativeSeparators(os::ProgramFolder()))};
    if (!QProcess::startDetached(programa, argumentos, pasta)) {
        QFile::remove(arquivoSenha);
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar o atualizador %1.").arg(programa).toStdString());
    }
}
