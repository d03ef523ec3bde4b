// The start-up check: configuration choice, cipher key, connection, server
// and program versions, and the schema upgrade under the workstation lock.
#include "UDM1.h"

#include "ProgramFolder.h"
#include "UAtualizacao.h"
#include "UChecaVersao.h"
#include "UConfig.h"
#include "UCripto.h"
#include "UDefLarvanto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"
#include "UGlobais.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UfrmSelecaoEmpresa.h"
#include "uCfgToCfgx.h"

#include "ComboBoxEx2.h"
#include <QDialog>
#include <memory>

namespace
{

// A schema run that failed: shown with its own text, not as a connection error.
class ErroEstrutura : public std::runtime_error
{
public:
    explicit ErroEstrutura(const QString &m) : std::runtime_error(m.toStdString()) {}
};

void SemearConfiguracao(TConfigIni &cfg, const data::Connection &c)
{
    TConectorZeos *s = cfg.ConectorServidor();
    s->SetDatabase(c.Param(QStringLiteral("Database")));
    s->SetHostName(c.Param(QStringLiteral("Server")));
    s->SetPassword(c.Param(QStringLiteral("Password")));
    s->SetUser(c.Param(QStringLiteral("User_Name")));
    bool ok = false;
    const int porta = c.Param(QStringLiteral("Port")).toInt(&ok);
    s->SetPort(ok && porta > 0 ? porta : 3306);
}

void Reconfigurar(data::Connection &c, const TConectorZeos &s, TConfigIni &cfg)
{
    c.Disconnect();
    c.Params().clear();
    c.SetParam(QStringLiteral("Database"), s.Database());
    c.SetParam(QStringLiteral("DriverID"), QStringLiteral("mySQL"));
    c.SetParam(QStringLiteral("Password"), s.Password());
    c.SetParam(QStringLiteral("Port"), QString::number(s.Port()));
    c.SetParam(QStringLiteral("Server"), s.HostName());
    c.SetParam(QStringLiteral("User_Name"), s.User());
    // Time-outs in seconds, in clear beside the server's values; absent, the
    // connection's defaults (a long report reads for ten minutes).
    for (const char *chave : {"ReadTimeout", "WriteTimeout"}) {
        const QString valor = cfg.LerIni(QStringLiteral("Servidor"), QLatin1String(chave), QString()).trimmed();
        if (!valor.isEmpty())
            c.SetParam(QLatin1String(chave), valor);
    }
    c.SetAutoReconnect(true);
}

// Whether the configured database exists: asked on the program's session when
// it is open (it is, once the database was found), else on a session that
// selects no database.
bool BancoExiste(data::Connection &c)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ") +
                        c.Quote(c.Param(QStringLiteral("Database")));
    if (c.Connected())
        return c.Scalar(sql).toInt() > 0;
    data::Connection servidor;
    for (const char *p : {"Server", "Port", "User_Name", "Password"})
        servidor.SetParam(QLatin1String(p), c.Param(QLatin1String(p)));
    servidor.Connect();
    const bool existe = servidor.Scalar(sql).toInt() > 0;
    servidor.Disconnect();
    return existe;
}

// Step by step, the start-up check. Each step returns false when the start
// ends there (having said why); exceptions reach the one handler of ChkBanco.

// The run's cipher key from the program's major version and module code.
void DerivarChaveCripto(const QString &versao)
{
    const QString digito = versao.left(1);
    const QString codigo = GetCodigoModulo(os::ProgramFile());
    ChaveCripto = versao.isEmpty() || digito.toInt() < 2 ? GerarChaveCripto(codigo) : GerarChaveCripto(digito + codigo);
}

// The office company's configuration file: chosen, converted from the old
// format when needed, read, and seeded when new.
bool EscolherConfiguracao(TDM1 &dm, std::unique_ptr<TfrmSelecaoEmpresa> &selecao, const QString &versao)
{
    const int maior = versao.left(1).toInt();
    const QString codigo = GetCodigoModulo(os::ProgramFile());
    selecao = std::make_unique<TfrmSelecaoEmpresa>();
    // One file or none: nothing to choose, so nothing flashes on screen.
    const int escolha = selecao->CarregarArquivos() <= 1 ? int(QDialog::Accepted)
                        : dm.ExibirSelecao               ? dm.ExibirSelecao(*selecao)
                                                         : selecao->exec();
    if (escolha != QDialog::Accepted)
        return false;
    ArquivoConfig = selecao->cbEmpresas->currentText();

    if (maior >= 2 && ArquivoConfig.endsWith(QLatin1String(".cfg"))) {
        TCfgToCfgx conversor;
        conversor.fOldKey = GerarChaveCripto(codigo);
        conversor.fNewKey = ChaveCripto;
        conversor.SetCfg(ArquivoConfig);
        ArquivoConfig = conversor.GetCfgx().Value;
    }
    // No file chosen: the default name in the program folder, in the format this
    // version writes (a new ".cfg" would be taken for an old file at the next start).
    if (ArquivoConfig.isEmpty())
        ArquivoConfig = os::ProgramFolder() + codigo + (maior >= 2 ? QStringLiteral(".cfgx") : QStringLiteral(".cfg"));

    TConfigIni::DeleteInstance();
    TConfigIni::DefinirOrigem(ArquivoConfig, ChaveCripto);
    ConfigIni = TConfigIni::GetInstance();
    if (ConfigIni->NewConfig())
        SemearConfiguracao(*ConfigIni, *dm.FDConnection);
    return true;
}

// The connection from the configuration, the server's version, and the first
// connect (which runs the lock check and may refuse this machine); sets the
// synchronisation flag from the number of servers.
bool Conectar(TDM1 &dm)
{
    AtualizaStatus(QStringLiteral("Estabelecendo Conexão"));
    Reconfigurar(*dm.FDConnection, *ConfigIni->ConectorServidor(), *ConfigIni);

    AtualizaStatus(QStringLiteral("Verificando versão do banco de dados"));
    if (!ChecaVersaoMySQL(*dm.FDConnection)) {
        ConexaoOK = false;
        return false;
    }
    int servidores = 1;
    bool cluster = false;
    try {
        dm.FDConnection->Connect();
        cluster = dm.FDConnection->IsClusterNode();
        servidores = GetConfig(QStringLiteral("MYSQL"), QStringLiteral("QTDESERV"), 1, *dm.FDConnection).toInt();
    } catch (const std::exception &) {
        servidores = 1; // no database or no settings table yet
    }
    if (!ConexaoOK)
        return false;
    // A cluster replicates every schema change by itself: replaying the
    // recorded statements on another node would run each one twice.
    if (cluster && servidores == 2)
        ExibirMensagem(QStringLiteral("O servidor faz parte de um cluster MariaDB Galera, que replica sozinho as "
                                      "alterações da estrutura do banco de dados: a sincronização entre servidores "
                                      "(QTDESERV = 2) fica desligada."),
                       QStringLiteral("Sincronização entre servidores"), ui::MbIconInformation);
    ConfigIni->SetSincronizar(servidores == 2 && !cluster);
    return true;
}

const QString kChavesAdiadas = QStringLiteral("CHAVES_ADIADAS");

// The unique keys a run left out because rows repeated them (their names).
QStringList ChavesAdiadas(data::Connection &c)
{
    try {
        return GetConfig(QStringLiteral("MYSQL"), kChavesAdiadas, QString(), c)
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    } catch (const std::exception &) {
        return {}; // no settings yet: nothing was left out
    }
}

// What a run left out is collected and recorded, so that the next start tries again.
struct TAdiadas {
    QStringList Chaves, Relatos;
    void Coletar(TDefLarvanto &esquema)
    {
        esquema.DadosTabela->Opcoes.UnicaAdiada = [this](const QString &chave, const QString &relato) {
            Chaves << chave;
            Relatos << relato;
        };
    }
    void Gravar(data::Connection &c) const
    {
        SetConfig(QStringLiteral("MYSQL"), kChavesAdiadas, Chaves.join(QLatin1Char(',')), c, false);
    }
    // One message for every repeated row, once the others may work again.
    void Avisar() const
    {
        if (Relatos.isEmpty())
            return;
        ExibirMensagem(QStringLiteral("O banco de dados foi atualizado, mas há registros repetidos que impedem uma "
                                      "chave única. Todos foram mantidos; corrija-os e a chave será criada na "
                                      "próxima inicialização.\r") +
                           Relatos.join(QLatin1Char('\r')),
                       QStringLiteral("Atualização do banco de dados"), ui::MbIconWarning);
    }
};

// A start of the same version with keys left out before: only those keys are
// tried again (they need no lock: the server adds a unique key online).
void TentarAdiadas(TDM1 &dm, TDefLarvanto &esquema, const QStringList &pendentes, TAdiadas &adiadas)
{
    adiadas.Coletar(esquema);
    TDB &db = *esquema.DadosTabela;
    db.Connect();
    ISGDB *motor = db.SGDB();
    if (!motor)
        return;
    motor->RefreshIndices();
    for (const auto &t : db.Tabelas)
        for (const TIndice *i : t->Indices)
            if (i->IndexKind == TIndexKind::ikUnique && pendentes.contains(i->Nome))
                motor->CriarIndice(*i);
    esquema.DadosTabela.reset();
    if (!dm.FDConnection->Connected())
        dm.FDConnection->Connect();
    adiadas.Gravar(*dm.FDConnection);
    dm.FDConnection->Commit();
}

// The upgrade under the workstation lock: the others are locked out, the schema
// run creates or upgrades the database, and both versions are recorded.
bool AtualizarEsquema(TDM1 &dm, TDefLarvanto &esquema, TAtualizador &trava, const QString &versao, TAdiadas &adiadas)
{
    AtualizaStatus(QStringLiteral("Verificando estrutura do banco de dados"));
    if (!ChecaPermissoesMySQL(*dm.FDConnection)) {
        ExibirMensagem(QStringLiteral("O Usuário não tem permissões necessárias para Atualizar o Banco de dados"),
                       QStringLiteral("Atualização do banco de dados"), ui::MbIconInformation);
        ConexaoOK = false;
        return false;
    }
    try {
        if (!dm.FDConnection->Connected())
            dm.FDConnection->Connect();
        trava.BloquearConexoes();
        const QString aviso = TAtualizador::AvisoNaoEncerrados(trava.MatarConexoes(true));
        if (!aviso.isEmpty())
            ExibirMensagem(aviso, QStringLiteral("Atualização do banco de dados"), ui::MbIconWarning);
    } catch (const std::exception &) {
        // A database that does not exist yet has nobody to lock out.
    }
    try {
        dm.FDConnection->Disconnect();
        adiadas.Coletar(esquema);
        esquema.CriarBD();
        dm.FDConnection->Connect();
        SetConfig(CodigoModulo, QStringLiteral("VersaoAtual"), versao, *dm.FDConnection, false);
        SetConfig(QStringLiteral("MYSQL"), QStringLiteral("VERSAO_BD"), VersaoBDSistema, *dm.FDConnection, false);
        adiadas.Gravar(*dm.FDConnection);
        dm.FDConnection->Commit();
    } catch (const std::exception &e) {
        // Other workstations must not stay locked out by a failed run.
        try {
            trava.LiberaConexoes();
        } catch (const std::exception &) {
        }
        throw ErroEstrutura(MensagemErro(e));
    }
    return true;
}

// The lock released, the form opener created, the connection opened. The
// release opens the session it needs itself.
void Concluir(TDM1 &dm, TAtualizador &trava)
{
    AtualizaStatus(QString());
    trava.LiberaConexoes();
    if (!MDI)
        MDI = new TMDI;
    dm.FDConnection->Connect();
}

// A commit's mark is asked right after its link dropped, or by a window that
// stayed open with the outcome unknown, at its next press, perhaps days
// later: marks are kept far longer than that. In a short transaction of its
// own; another workstation purging at once, or the link lost, leaves them to
// the next start.
void PurgarMarcasGravacao(data::Connection &c)
{
    try {
        c.Exec(QStringLiteral("DELETE FROM %1 WHERE momento < NOW() - INTERVAL %2 DAY")
                   .arg(QLatin1String(data::Connection::CommitMarkTable))
                   .arg(data::Connection::CommitMarkDays));
        c.Commit();
    } catch (const data::DbError &e) {
        if (!data::errors::Conflict(e.Code()) && !data::Connection::IsConnectionLost(e.Code()))
            throw;
        try {
            c.Rollback();
        } catch (const data::DbError &) {
            // The session is gone; the server dropped the purge with it.
        }
    }
}

} // namespace

QString TDM1::Versao() const
{
    return VersaoPrograma.isEmpty() ? GetVersaoArquivo(os::ProgramFile()) : VersaoPrograma;
}

void TDM1::ChkBanco()
{
    std::unique_ptr<TfrmSelecaoEmpresa> selecao;
    try {
        ConexaoOK = false;
        const QString versao = Versao();
        DerivarChaveCripto(versao);
        if (!EscolherConfiguracao(*this, selecao, versao))
            return;
        ConexaoOK = true;
        selecao.reset();
        PrimaryViolationCount = 0;
        if (!Conectar(*this))
            return;

        TDefLarvanto esquema(FDConnection, ConfigIni->Sincronizar(), false);
        esquema.DadosTabela->Opcoes.Status = AtualizaStatus;
        esquema.DadosTabela->Opcoes.VersaoPrograma = versao;
        // A server without the database: the schema run creates it.
        const int r = BancoExiste(*FDConnection)
                          ? ChecaVersaoSistema(CodigoModulo, *FDConnection, VersaoBDSistema, versao)
                          : int(VersaoAtualizar);
        if (!ConexaoOK)
            return;
        if (r == VersaoErro) {
            ConexaoOK = false;
            return;
        }
        if (r == VersaoAguardar) {
            ConexaoOK = false;
            ExibirMensagem(QStringLiteral("Versão atualizada.\rAguarde a atualização do servidor principal."),
                           QStringLiteral("Banco Online"), ui::MbIconError);
            return;
        }
        // One holder for the lock from the moment it is taken until it is released.
        TAtualizador trava;
        trava.Conector = FDConnection;
        TAdiadas adiadas;
        if (r == VersaoAtualizar && !AtualizarEsquema(*this, esquema, trava, versao, adiadas))
            return;
        if (ConexaoOK) {
            Concluir(*this, trava);
            PurgarMarcasGravacao(*FDConnection);
        }
        if (ConexaoOK && r == VersaoIgual) {
            try {
                const QStringList pendentes = ChavesAdiadas(*FDConnection);
                if (!pendentes.isEmpty())
                    TentarAdiadas(*this, esquema, pendentes, adiadas);
            } catch (const std::exception &e) {
                // The keys wait for the next start; this one goes on.
                GravarLog(QStringLiteral("Chaves adiadas: ") + MensagemErro(e), false);
                FDConnection->Rollback();
            }
        }
        adiadas.Avisar();
    } catch (const ErroEstrutura &e) {
        ExibirMensagem(QStringLiteral("Erro na atualização do banco de dados.\r") + QString::fromUtf8(e.what()),
                       QStringLiteral("Atualização do banco de dados"), ui::MbIconError);
        ConexaoOK = false;
        PedirTermino();
    } catch (const std::exception &e) {
        const QString m = MensagemErro(e);
        const auto *db = dynamic_cast<const data::DbError *>(&e);
        ExibirMensagem(db && data::errors::ServerUnreachable(db->Code())
                           ? QStringLiteral("Erro na conexão.\rNão foi possivel se conectar ao servidor.")
                           : QStringLiteral("Erro na conexão.\r") + m,
                       QStringLiteral("MySQL"), ui::MbIconError);
        ConexaoOK = false;
        PedirTermino();
    }
}
