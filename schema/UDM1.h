// The data module: the program's one MySQL connection, the shared datasets
// every form binds to (zq<Name> with its data source ds<Name>), their post
// handlers, the workstation lock check after every connect, the prompt for a
// lost connection, and the start-up check (ChkBanco).
#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "DataSource.h"
#include "Query.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TfrmSelecaoEmpresa;

// Every shared dataset, in the module's order.
// clang-format off
#define DM1_CONSULTAS(X) \
    X(Empresa) X(Setores) X(SetoresPorOperador) X(Cidades) X(Pessoas) X(SociosLucros) X(Socios) \
    X(Cnaes) X(CnaesPorPessoa) X(Impostos) X(ImpostosPorRegime) X(ImpostosPorPessoa) X(Senhas) X(Aditivos) \
    X(Acervo) X(Feriados) X(FaixaPreco) X(RegimesFiscais) X(ObrigacoesPorRegime) X(PendenciasBase) \
    X(DocumentosTipos) X(Documentos) X(MalaDireta) X(ObrigacoesPorPessoa) X(ProcessosItens) X(Arquivos) \
    X(ProcessosHistorico) X(Processos) X(ProcessosBase) X(SetoresPorPessoa) X(LaudoPAFECF) X(Ecfs) \
    X(TipoParcelamento) X(Parcelamentos) X(ParcelamentosImpostos) X(ParcelamentosDebitos) X(ImpostosGerados) \
    X(Protocolos) X(ProtocolosHistorico) X(ImpostosGeradosPorProtocolo) X(ProtocolosParcelamentos) \
    X(ProtocolosParcelamentosHistorico) X(ProtocolosParcelamentosGuia) X(RequerimentosItens) X(Requerimentos) \
    X(RequerimentosHistorico) X(FaturamentoMensal) X(AlvaraBombeiro) X(AlvaraVigilancia) X(AlvaraAMA) \
    X(AlvaraSEMACE) X(AlvaraIBAMA) X(AlvaraPrefeitura) X(ParcelamentosParcela) X(Classificacao)
// clang-format on

// The connection values a new configuration file starts from: installation
// settings (ESCRITORIO_DB_HOST, _PORT, _NAME, _USER, _PASSWORD), with the
// shipped host "localhost", database "larvanto" and port 3306 as defaults.
struct TParametrosInstalacao {
    QString Servidor, Banco, Usuario, Senha;
    int Porta = 3306;
    static TParametrosInstalacao Ler();
};

class TDM1 : public QObject
{
    Q_OBJECT
public:
    explicit TDM1(QObject *parent = nullptr);
    ~TDM1() override;

    data::Connection *FDConnection = nullptr;

#define DM1_MEMBRO(N)                                                                                                  \
    data::Query *zq##N = nullptr;                                                                                      \
    data::DataSource *ds##N = nullptr;
    DM1_CONSULTAS(DM1_MEMBRO)
#undef DM1_MEMBRO

    // Retries of the post that is failing now; 0 when none is.
    int PrimaryViolationCount = 0;

    // Every shared dataset, in order.
    const QList<data::Query *> &Consultas() const
    {
        return FConsultas;
    }
    data::Query *Consulta(const QString &nome) const; // "zqPessoas"; null when unknown
    // A persistent field by its component name ("zqPessoasidPessoa"); null when unknown.
    data::Field *Campo(const QString &nomeComponente) const;
    // A window's own copy of shared dataset `Nome` ("zqProtocolos"), for
    // reading: the statement as designed (filter slot blank), the same fields
    // and calculated fields, on the main connection. With `Mestre` it follows
    // that data source as the shared one follows its master. What other
    // windows do to the shared dataset never moves it. Owned by `Dono`.
    data::Query *ConsultaPropria(const QString &Nome, QObject *Dono, data::DataSource *Mestre = nullptr) const;

    // Shared post handlers.
    void SetoresBeforePost(data::DataSet &DataSet);
    void SetoresAfterPost(data::DataSet &DataSet);
    void SetoresPostError(data::DataSet &DataSet, const std::exception &E, data::DataAction &Action);

    // Connection events.
    void FDConnectionAfterConnect();
    void FDConnectionLost();

    // Widens visible fields to their display labels.
    void CriaUpdateSQL();

    // The start-up check.
    void ChkBanco();

    // Set once the lock check, the lost-connection prompt or the start-up asked
    // the program to end (the main block looks at it with ConexaoOK).
    bool TerminacaoSolicitada() const
    {
        return FTerminar;
    }

    // For the start-up: the program's file version (empty: the executable's)
    // and how the configuration choice is shown (empty: modally).
    QString VersaoPrograma;
    std::function<int(TfrmSelecaoEmpresa &)> ExibirSelecao;
    // How the program is asked to end (empty: the application's event loop ends).
    std::function<void()> Encerrar;

private:
    void CriarConsultas();
    void PedirTermino();
    QString Versao() const;

    QList<data::Query *> FConsultas;
    QHash<QString, data::Query *> FPorNome;
    QHash<QString, data::Field *> FCampos;
    // What a copy of a shared dataset is built from besides its fields.
    struct TProjeto {
        QStringList Sql;
        QString CamposMestre, IndiceDetalhe;
    };
    QHash<const data::Query *, TProjeto> FProjetos;
    bool FTerminar = false;
    // The operator was asked about the lost server in this action and it did
    // not come back (Cancelar, or "Repetir" that failed, with its error): the
    // rest of the action fails so, without asking again.
    bool FPerguntadoNaAcao = false;
    std::optional<data::DbError> FFalhaDaReconexao;
};

extern TDM1 *DM1;
