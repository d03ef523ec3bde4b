// The fiscal device's settings (the fiscal-receipt device or its integrator,
// with its network and printing options) behind one singleton. Part of them
// live in the workstation's configuration file, section "sat", part in table
// configuracoes, group "sat". Every property reads its store afresh on each
// get and writes it at once on each set: the objects cache nothing.
//
// Table writes never commit: they join the transaction of whoever saves
// (the settings window commits its whole save once). The activation code and
// the three passwords are stored enciphered; a value stored in clear by an
// older version is still read.
#pragma once

#include "UConfig.h"
#include "uSatEnumerators.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace data
{
class Connection;
}

// Where a tree of settings reads and writes. An empty file name means the
// run's configuration file (with the run's cipher key); a null connection the
// one given to TConfigSATBlo::DefinirConexao.
struct TOrigemSAT {
    QString Arquivo;
    int Chave = 0;
    data::Connection *Conexao = nullptr;
};

// The common ground of the fiscal-device settings classes.
class TSatBaseConfig : public TBaseConfig
{
public:
    explicit TSatBaseConfig(std::shared_ptr<const TOrigemSAT> origem);

protected:
    QString ArquivoAtual() const;
    int ChaveAtual() const;
    data::Connection &ConexaoAtual() const;

    // File values (section "sat").
    QString LerArqTexto(const char *chave, const QString &padrao);
    int LerArqInteiro(const char *chave, int padrao);
    bool LerArqLogico(const char *chave, bool padrao);
    QString LerArqProtegido(const char *chave);
    void GravarArq(const char *chave, const QString &valor);
    void GravarArq(const char *chave, int valor);
    void GravarArq(const char *chave, bool valor);
    void GravarArqProtegido(const char *chave, const QString &valor);

    // Table values (group "sat").
    QString LerTabTexto(const char *chave, const QString &padrao);
    int LerTabInteiro(const char *chave, int padrao);
    bool LerTabLogico(const char *chave, bool padrao);
    void GravarTab(const char *chave, const QVariant &valor);

    std::shared_ptr<const TOrigemSAT> fOrigem;
};

class TLan : public TSatBaseConfig
{
public:
    using TSatBaseConfig::TSatBaseConfig;
    TSatTipoLan Tipo();
    void SetTipo(TSatTipoLan valor);
    QString DNS1();
    void SetDNS1(const QString &valor);
    QString DNS2();
    void SetDNS2(const QString &valor);
    QString GW();
    void SetGW(const QString &valor);
    QString IP();
    void SetIP(const QString &valor);
    QString Mask();
    void SetMask(const QString &valor);
};

class TProxy : public TSatBaseConfig
{
public:
    using TSatBaseConfig::TSatBaseConfig;
    int Proxy(); // the index of the window's proxy-kind list
    void SetProxy(int valor);
    QString Ip();
    void SetIp(const QString &valor);
    int Porta();
    void SetPorta(int valor);
    QString Senha();
    void SetSenha(const QString &valor);
    QString Usuario();
    void SetUsuario(const QString &valor);
};

class TRede : public TSatBaseConfig
{
public:
    explicit TRede(std::shared_ptr<const TOrigemSAT> origem);
    TLan *Lan() const { return fLan.get(); }
    TProxy *Proxy() const { return fProxy.get(); }

    TSatTipoInterface tipoInter();
    void SettipoInter(TSatTipoInterface valor);
    QString SSID();
    void SetSSID(const QString &valor);
    TCriptWiFi Criptografia();
    void SetCriptografia(TCriptWiFi valor);
    QString codigo(); // the Wi-Fi password
    void Setcodigo(const QString &valor);
    QString usuario();
    void Setusuario(const QString &valor);
    QString senha(); // the PPPoE password
    void Setsenha(const QString &valor);

private:
    std::unique_ptr<TLan> fLan;
    std::unique_ptr<TProxy> fProxy;
};

class TImpressao : public TSatBaseConfig
{
public:
    using TSatBaseConfig::TSatBaseConfig;
    bool ImprimeEmUmaLinha();
    void SetImprimeEmUmaLinha(bool valor);
};

class TSatConfig : public TSatBaseConfig
{
public:
    // A tree of its own over the given stores (the singleton's uses the run's).
    explicit TSatConfig(std::shared_ptr<const TOrigemSAT> origem = std::make_shared<TOrigemSAT>());
    TImpressao *Impressao() const { return fImpressao.get(); }
    TRede *Rede() const { return fRede.get(); }

    int EquipamentoSAT(); // index of "Nenhum", "SAT", "MFe"
    void SetEquipamentoSAT(int valor);
    TRegimeTributario RegTrib();
    void SetRegTrib(TRegimeTributario valor);
    TRegimeTributarioISSQN RegTribIssqn();
    void SetRegTribIssqn(TRegimeTributarioISSQN valor);
    bool IndRateioIssqn();
    void SetIndRateioIssqn(bool valor);
    TSatModelo Modelo();
    void SetModelo(TSatModelo valor);
    QString ArqLog();
    void SetArqLog(const QString &valor);
    QString NomeDLL();
    void SetNomeDLL(const QString &valor);
    QString CodigoAtivacao();
    void SetCodigoAtivacao(const QString &valor);
    int NumeroCaixa();
    void SetNumeroCaixa(int valor);
    TTipoAmbiente TpAmb();
    void SetTpAmb(TTipoAmbiente valor);
    int PaginaDeCodigo();
    void SetPaginaDeCodigo(int valor);
    QString versaoDadosEnt();
    void SetversaoDadosEnt(const QString &valor);
    QString Assinatura();
    void SetAssinatura(const QString &valor);
    QString DiretorioXML();
    void SetDiretorioXML(const QString &valor);
    QString IntegradorInput();
    void SetIntegradorInput(const QString &valor);
    QString IntegradorOutput();
    void SetIntegradorOutput(const QString &valor);

private:
    std::unique_ptr<TImpressao> fImpressao;
    std::unique_ptr<TRede> fRede;
};

// Built and freed only through GetInstance and DeleteInstance: the
// constructor and destructor are private, so any other use fails to compile.
class TConfigSATBlo
{
public:
    // The single instance, created with its whole tree on the first call; a
    // failure is raised as "TConfigSATBlo.GetInstance: " + message.
    static TConfigSATBlo *GetInstance();
    // Drops and frees the instance, ignoring any error.
    static void DeleteInstance();
    // The connection of the run's table values (the data module's).
    static void DefinirConexao(data::Connection *conexao);

    TSatConfig *Sat() const { return fSat.get(); }

private:
    TConfigSATBlo();
    ~TConfigSATBlo() = default;
    TConfigSATBlo(const TConfigSATBlo &) = delete;
    TConfigSATBlo &operator=(const TConfigSATBlo &) = delete;

    std::unique_ptr<TSatConfig> fSat;
};
