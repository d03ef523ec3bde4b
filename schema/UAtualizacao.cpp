#include "UAtualizacao.h"
#include "ProgramFolder.h"

#include "Connection.h"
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

namespace
{

const QString kNomeAtualizador = QStringLiteral("Atualizador.exe");
const QString kOutraMaquina =
    QStringLiteral("O Banco de dados está sendo atualizado por outra máquina por favor tente novamente mais tarde");
// Seconds to wait for another workstation that is taking the lock right now.
constexpr int kEsperaTrava = 10;
constexpr unsigned kTabelaInexistente = 1146; // ER_NO_SUCH_TABLE

// Serialises the look at `block` and the insert across every connection to the server.
class TravaServidor
{
public:
    explicit TravaServidor(data::Connection &c) : m_c(c)
    {
        const QString banco = c.Scalar(QStringLiteral("SELECT DATABASE()")).toString();
        m_nome = c.Quote(QStringLiteral("block.") + banco.left(58));
        m_ok = c.Scalar(QStringLiteral("SELECT GET_LOCK(%1, %2)").arg(m_nome).arg(kEsperaTrava)).toInt() == 1;
    }
    ~TravaServidor()
    {
        if (!m_ok)
            return;
        try {
            m_c.Scalar(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(m_nome));
        } catch (const std::exception &) {
            // the server drops the named lock with the session anyway
        }
    }
    bool Ok() const { return m_ok; }

private:
    data::Connection &m_c;
    QString m_nome;
    bool m_ok = false;
};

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
    ExibirMensagem(texto, QStringLiteral("Atualização"), 64);
}

} // namespace

TAtualizador::TAtualizador()
{
    const QString codigo = CodigoPrograma();
    m_arquivo = QDir(QDir::tempPath()).filePath(QStringLiteral("Atualizador") + codigo + QStringLiteral(".zlib"));
}

TAtualizador::~TAtualizador() = default;

QString TAtualizador::CodificarPasta(const QString &pasta)
{
    QString p = pasta;
    p.replace(u' ', u'|');
    p.replace(u':', u'^');
    p.replace(u'\\', u'~');
    return p;
}

// ------------------------------------------------------------ workstation lock

bool TAtualizador::BloquearConexoes()
{
    if (!Conector)
        return false;
    try {
        Conector->EnsureConnected();
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        if (serial.trimmed().isEmpty())
            return false;
        TravaServidor trava(*Conector);
        if (!trava.Ok())
            return false;
        const data::Rows r = Conector->Query(QStringLiteral("SELECT serial FROM block"));
        if (r.IsEmpty()) {
            Conector->Exec(QStringLiteral("INSERT INTO block SET serial = ") + Conector->Quote(serial));
            Conector->Commit();
            return true;
        }
        for (const QVariantList &linha : r.Data)
            if (linha.value(0).toString() != serial)
                return false;
        return true;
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
    try {
        Conector->EnsureConnected();
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        return Conector->Scalar(QStringLiteral("SELECT COUNT(*) FROM block WHERE serial <> ") + Conector->Quote(serial))
                   .toLongLong() == 0;
    } catch (const data::DbError &e) {
        // A database without the table (not created yet) has nobody holding the lock.
        return e.Code() == kTabelaInexistente;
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
        // A fresh session: whatever the old one had pending is not ours to commit.
        Conector->Disconnect();
        Conector->Connect();
        const QString serial = AmbienteAtualizacao().SerialMaquina();
        TravaServidor trava(*Conector);
        Conector->Exec(QStringLiteral("DELETE FROM block WHERE serial = ") + Conector->Quote(serial));
        Conector->Commit();
        ok = true;
    } catch (const std::exception &) {
        ok = false;
    }
    try {
        Conector->Disconnect();
    } catch (const std::exception &) {
    }
    return ok;
}

void TAtualizador::MatarConexoes(bool ManterConexao)
{
    if (!Conector)
        return;
    Conector->EnsureConnected();
    const data::Rows r = Conector->Query(QStringLiteral(
        "SELECT ID FROM information_schema.`PROCESSLIST` WHERE DB = DATABASE() AND ID <> CONNECTION_ID()"));
    for (const QVariantList &linha : r.Data) {
        try {
            Conector->Exec(QStringLiteral("KILL %1").arg(linha.value(0).toULongLong()));
        } catch (const data::DbError &) {
            // a session that ended meanwhile, or one we may not end
        }
    }
    Conector->Commit();
    if (!ManterConexao)
        Conector->Disconnect();
}

// ------------------------------------------------------------ update check

TRetornoAtualizacao TAtualizador::Execute(TTipoAtualizador Tipo)
{
    try {
        return Executar(Tipo);
    } catch (const std::exception &e) {
        if (m_janela)
            m_janela->hide();
        LiberaConexoes();
        throw std::runtime_error((QStringLiteral("TAtualizador.Execute: \r") + Texto(e)).toStdString());
    }
}

TRetornoAtualizacao TAtualizador::Executar(TTipoAtualizador Tipo)
{
    TAmbienteAtualizacao &amb = AmbienteAtualizacao();
    TRetornoAtualizacao r;
    if (Tipo == TTipoAtualizador::Automatica && UltimaChecagem() == QDate::currentDate())
        return r;
    if (amb.SemInternet())
        return r;
    if (!Conector)
        throw std::runtime_error("Conexão não informada.");

    // The request: CNPJ!module!version, enciphered under two random parameters
    // that travel as characters of the cipher's table, then scrambled.
    const QString tabela = TabelaCifra();
    const int p1 = QRandomGenerator::global()->bounded(1, 10); // the key
    const int p2 = QRandomGenerator::global()->bounded(2, 4);  // the variant: one whose alphabet holds the request
    const QString texto = amb.CnpjEmpresa() + u'!' + CodigoPrograma() + u'!' + VersaoPrograma();
    const QString pedido =
        EmbaralharTexto(QString(tabela.at(p2 - 1)) + tabela.at(p1 - 1) + SubstituirCripto(texto, p1, p2));

    const QString servico =
        GetConfig(QStringLiteral("InfoGeral"), QStringLiteral("url"), QString(), *Conector).toString();
    const QString endereco = PostarFormulario(servico, QStringLiteral("serv"), QStringLiteral("atualizar"));
    if (!endereco.contains(QStringLiteral(".com"))) {
        r.Mensagem = QStringLiteral("Não foi possível verificar se o sistema tem atualizações disponíveis.");
        Aviso(r.Mensagem);
        return r;
    }
    const QString resposta = PostarFormulario(endereco.trimmed(), QStringLiteral("line"), pedido);
    if (resposta.isEmpty()) {
        r.Mensagem = QStringLiteral("Esta versão do sistema não possui atualizações disponíveis.");
        Aviso(r.Mensagem);
        GravarUltimaChecagem();
        return r;
    }

    const int q2 = resposta.size() >= 2 ? int(tabela.indexOf(resposta.at(0))) + 1 : 0;
    const int q1 = resposta.size() >= 2 ? int(tabela.indexOf(resposta.at(1))) + 1 : 0;
    if (q1 < 1 || q2 < 1)
        throw std::runtime_error("Resposta inválida do serviço de atualização.");
    const QString conteudo = DesfazerSubstituicaoCripto(resposta.mid(2), q1, q2);
    if (conteudo.size() <= 32)
        throw std::runtime_error("Resposta inválida do serviço de atualização.");
    m_md5 = conteudo.left(32);
    const QString url = conteudo.mid(32).trimmed();

    m_janela = std::make_unique<TJanelaDownload>();
    m_janela->show();
    BaixarArquivo(url, m_arquivo, m_janela->Barra()); // a failed download shows up in the digest check
    if (MD5Arquivo(m_arquivo).compare(m_md5, Qt::CaseInsensitive) != 0) {
        m_janela->hide();
        QFile::remove(m_arquivo);
        r.Situacao = saAtualizacaoPendente;
        r.Mensagem = QStringLiteral("O arquivo de atualização está corrompido.");
        Aviso(r.Mensagem);
        return r;
    }

    // Downloaded code runs only with the publisher's signature.
    const QString arquivoAssinatura = m_arquivo + QStringLiteral(".sig");
    QByteArray assinatura;
    if (BaixarArquivo(url + QStringLiteral(".sig"), arquivoAssinatura, nullptr)) {
        QFile f(arquivoAssinatura);
        if (f.open(QIODevice::ReadOnly))
            assinatura = f.readAll();
        QFile::remove(arquivoAssinatura);
    }
    m_janela->hide();
    if (!AssinaturaConfere(m_arquivo, assinatura, amb.ChavePublica())) {
        QFile::remove(m_arquivo);
        r.Situacao = saAtualizacaoPendente;
        r.Mensagem = QStringLiteral("A assinatura do arquivo de atualização não confere.");
        Aviso(r.Mensagem);
        return r;
    }

    DescompactarArquivos(m_arquivo, QFileInfo(m_arquivo).absolutePath());

    if (DecidirBloqueio()) {
        // Never end the sessions of a workstation that holds the lock itself.
        if (!BloquearConexoes()) {
            r.Situacao = saAtualizacaoPendente;
            r.Mensagem = kOutraMaquina;
            Aviso(r.Mensagem);
            return r;
        }
        MatarConexoes(false);
    }

    r.Situacao = saAtualizando;
    r.Mensagem = QStringLiteral("Fazendo download.");
    IniciarAtualizador();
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
