// The workstation's local configuration file: which MySQL server and
// database to use, plus device and behaviour settings. The whole file is read
// once into one object per section; every setter writes its key at once.
//
// Values are text: integers as decimal text, booleans "True"/"False", dates
// as Delphi day numbers, money in the regional format. The connection values
// ("Connection", "Servidor" and "sincronizar") and the other passwords are
// enciphered with the program's cipher (UCripto); a value stored in clear by
// an older version is still read.
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <stdexcept>

// Money as the raw value of the program's Currency type (value x 10000).
using TValorMoeda = qint64;

// Reading and writing of single keys; the protected Ler* helpers are the
// read modes of the keys ("as is", "default", "strict", "money").
class TBaseConfig
{
public:
    // `arquivo` is the file this object reads and writes; `chaveCifra` the
    // cipher key of its enciphered values.
    explicit TBaseConfig(const QString &arquivo, int chaveCifra = 0);
    virtual ~TBaseConfig() = default;

    // Set when a read or a write found no file under the name used; never reset.
    bool NewConfig() const { return fNewConfig; }
    QString Arquivo() const { return fArquivo; }
    int ChaveCifra() const { return fChaveCifra; }

    // The key's text, or `padrao` when the key is missing; a missing file sets
    // NewConfig. `arquivo` replaces the object's file when given.
    QString LerIni(const QString &secao, const QString &chave, const QString &padrao, const QString &arquivo = {});
    // Writes one key (a missing file is created; NewConfig is set as in LerIni).
    void GravarIni(const QString &secao, const QString &chave, const QString &valor, const QString &arquivo = {});

protected:
    QString LerTexto(const char *secao, const char *chave, const QString &padrao);
    // "default": a missing or unreadable text gives the default.
    int LerInteiro(const char *secao, const char *chave, int padrao);
    // "strict": an unreadable text is an error.
    int LerInteiroEstrito(const char *secao, const char *chave, int padrao);
    bool LerLogico(const char *secao, const char *chave, bool padrao);
    // A password: deciphered when marked, taken as is when stored in clear.
    QString LerSenha(const char *secao, const char *chave, const QString &padrao);
    void GravarSenha(const char *secao, const char *chave, const QString &valor);
    QDate LerData(const char *secao, const char *chave); // default day 0
    TValorMoeda LerMoeda(const char *secao, const char *chave);

    void Gravar(const char *secao, const char *chave, const QString &valor);
    void Gravar(const char *secao, const char *chave, int valor);
    void Gravar(const char *secao, const char *chave, bool valor);
    void Gravar(const char *secao, const char *chave, const QDate &valor);
    void Gravar(const char *secao, const char *chave, TValorMoeda valor);

    bool fNewConfig = false;

private:
    QString fArquivo;
    int fChaveCifra;
};

// Text conversions of the file, shared with the settings forms.
namespace cfg
{
QString LogicoParaTexto(bool valor);
// "True"/"False" in any case, or a whole number (0 false); else throws
// std::runtime_error.
bool TextoParaLogico(const QString &texto);
// A whole number; else throws std::runtime_error.
int TextoParaInteiro(const QString &texto);
// Regional money format ("1234,56", "1.234,56", "-0,5"); else throws.
TValorMoeda TextoParaMoeda(const QString &texto);
QString MoedaParaTexto(TValorMoeda valor);
} // namespace cfg

// A property read at construction through `Leitura` and written through Gravar.
#define CFG_PROP(Tipo, Nome, Secao, Chave, Leitura)                                                                    \
public:                                                                                                                \
    Tipo Nome() const                                                                                                  \
    {                                                                                                                  \
        return f##Nome;                                                                                                \
    }                                                                                                                  \
    void Set##Nome(const Tipo &valor)                                                                                  \
    {                                                                                                                  \
        Gravar(Secao, Chave, valor);                                                                                   \
        f##Nome = valor;                                                                                               \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Tipo f##Nome = Leitura;

#define CFG_TEXTO(Nome, Secao, Chave, Padrao) CFG_PROP(QString, Nome, Secao, Chave, LerTexto(Secao, Chave, Padrao))
#define CFG_INT(Nome, Secao, Chave, Padrao) CFG_PROP(int, Nome, Secao, Chave, LerInteiro(Secao, Chave, Padrao))
#define CFG_INT_ESTRITO(Nome, Secao, Chave, Padrao)                                                                    \
    CFG_PROP(int, Nome, Secao, Chave, LerInteiroEstrito(Secao, Chave, Padrao))
#define CFG_LOGICO(Nome, Secao, Chave, Padrao) CFG_PROP(bool, Nome, Secao, Chave, LerLogico(Secao, Chave, Padrao))
#define CFG_DATA(Nome, Secao, Chave) CFG_PROP(QDate, Nome, Secao, Chave, LerData(Secao, Chave))
#define CFG_MOEDA(Nome, Secao, Chave) CFG_PROP(TValorMoeda, Nome, Secao, Chave, LerMoeda(Secao, Chave))

enum TTipoConector { tcLocal, tcServidor };

// One database connection: section "Connection" (tcLocal) or "Servidor"
// (tcServidor), every value enciphered under `Key`.
class TConectorZeos : public TBaseConfig
{
public:
    TConectorZeos(const QString &arquivo, TTipoConector tipo, int key);

    TTipoConector Tipo() const { return fTipo; }
    int Key() const { return fKey; }
    QString Database() const { return fDatabase; }
    QString HostName() const { return fHostName; }
    QString Password() const { return fPassword; }
    int Port() const { return fPort; }
    QString User() const { return fUser; }

    void SetDatabase(const QString &valor);
    void SetHostName(const QString &valor);
    void SetPassword(const QString &valor);
    void SetPort(int valor);
    void SetUser(const QString &valor);

private:
    QString Secao() const;
    QString LerCifrado(const QString &chave, int variante);
    void GravarCifrado(const QString &chave, const QString &valor, int variante);

    TTipoConector fTipo;
    int fKey;
    QString fDatabase, fHostName, fPassword, fUser;
    int fPort = 3306;
};

class TMiniImpressora : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    // Missing: 3 (no printer); unreadable: 0.
    CFG_PROP(int, Fabricante, "MiniImpressora", "fabricante", LerFabricante())
    CFG_TEXTO(Impressora, "MiniImpressora", "impressora", QString())
    CFG_TEXTO(Porta, "MiniImpressora", "porta", QStringLiteral("COM0"))
    CFG_INT_ESTRITO(KeyCode1, "MiniImpressora", "keyCode1", -1)
    CFG_INT_ESTRITO(KeyCode2, "MiniImpressora", "keyCode2", -1)
    CFG_INT_ESTRITO(BaudRate, "MiniImpressora", "baudrate", 9600)
    CFG_LOGICO(LogoLateral, "MiniImpressora", "logoLateral", false)
    CFG_LOGICO(QRCodeLateral, "MiniImpressora", "qrCodeLateral", true)
    CFG_TEXTO(Mensagem, "MiniImpressora", "mensagem", QStringLiteral("Volte Sempre!!!"))
    CFG_LOGICO(Guilhotina, "MiniImpressora", "guilhotina", false)
private:
    int LerFabricante();
};

class TImpressoraMatricial : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT(Tipo, "ImpressaoMatricial", "usar", 0)
    CFG_TEXTO(Porta, "ImpressaoMatricial", "porta", QString())
};

class TMirdalOnline : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_TEXTO(ServiceName, "sincserv", "servicename", QStringLiteral("MyTarnwick"))
    CFG_TEXTO(ServiceDescription, "sincserv", "servicedescription", QStringLiteral("Tarnwick - Brunvale"))
    CFG_INT(TempoIntervalo, "sincserv", "tempoIntervalo", 10)
    CFG_LOGICO(LogSinc, "sincserv", "LogSinc", false)
    CFG_DATA(UltimoEnvio, "Email", "UltimoEnvio")
};

class TConcentradorVendas : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_TEXTO(Ambiente, "ConcentradorVendas", "Ambiente", QString())
    CFG_TEXTO(Usuario, "ConcentradorVendas", "Usuario", QString())
public:
    // Enciphered when written; a clear value of an older file is still read.
    QString Senha() const { return fSenha; }
    void SetSenha(const QString &valor);

private:
    QString fSenha = LerSenha("ConcentradorVendas", "Senha", QString());
    CFG_TEXTO(IdEmpresa, "ConcentradorVendas", "IdEmpresa", QString())
    CFG_TEXTO(IdLocal, "ConcentradorVendas", "IdLocal", QString())
    CFG_INT_ESTRITO(Sincronizacao, "ConcentradorVendas", "Sincronizacao", 0)
};

class TECF : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT(Porta, "ECF", "porta", 0)
    CFG_INT(Impressora, "ECF", "impressora", -1)
    CFG_TEXTO(Mensagem, "ECF", "mensagem", QString())
    CFG_INT(Baud, "ECF", "baud", 115200)
    CFG_INT(Data, "ECF", "data", 8)
    CFG_INT(Parity, "ECF", "parity", 2)
    CFG_INT(Stop, "ECF", "stop", 0)
    CFG_INT(HandShake, "ECF", "handShake", 2)
    CFG_LOGICO(HardFlow, "ECF", "hardFlow", true)
    CFG_LOGICO(SoftFlow, "ECF", "softFlow", false)
    CFG_INT(COOCancelavel, "ECF", "COOCancelavel", 0)
    CFG_MOEDA(Subtotal1, "ECF", "Subtotal1")
    CFG_MOEDA(Subtotal2, "ECF", "Subtotal2")
    CFG_LOGICO(EmitidoLX, "ECF", "EmitidoLX", false)
};

class TConcentrador : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT(Modelo, "concentrador", "modelo", 0)
    CFG_TEXTO(Porta, "concentrador", "porta", QStringLiteral("0"))
    CFG_TEXTO(IP, "concentrador", "ip", QStringLiteral("127.0.0.1"))
    CFG_LOGICO(GravaLog, "concentrador", "gravaLog", false)
};

class TPdv : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_LOGICO(EstoqueTempoReal, "pdv", "estoqueTempoReal", true)
};

class TTerminal : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT_ESTRITO(Modelo, "Terminal", "modelo", 0)
    CFG_TEXTO(Porta, "Terminal", "porta", QString())
    CFG_LOGICO(Comutadora, "Terminal", "comutadora", false)
};

class TServidorHorse : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_LOGICO(Ativar, "ServidorHorse", "ativar", false)
    CFG_TEXTO(Porta, "ServidorHorse", "porta", QStringLiteral("9000"))
    CFG_LOGICO(ModoDesempenho, "ServidorHorse", "mododesempenho", true)
    CFG_LOGICO(ServidorOnline, "ServidorHorse", "servidoronline", false)
};

class TTEF : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_LOGICO(AtivarTEF, "TEF", "AtivarTEF", false)
    // 0 or 1; anything above 1 reads as 0.
    CFG_PROP(int, Tipo, "TEF", "Tipo", LerTipo())
    CFG_TEXTO(CaminhoCupom, "TEF", "CaminhoCupom", QString())
    CFG_INT_ESTRITO(PDV, "TEF", "PDV", 1)
    CFG_TEXTO(EnderecoIP, "TEF", "EnderecoIP", QStringLiteral("127.0.0.1"))
    CFG_TEXTO(NumeroTerminal, "TEF", "NumeroTerminal", QStringLiteral("SE000001"))
    CFG_INT_ESTRITO(PortaPinPad, "TEF", "PortaPinPad", 0)
private:
    int LerTipo();
};

class TSATIni : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    // Read from the file at every call (default 1): the fiscal device's
    // session number is shared with the device routines.
    int NumeroSessao() { return LerInteiroEstrito("SAT", "NumeroSessao", 1); }
    int GetNumeroSessao() { return NumeroSessao(); }
    void SetNumeroSessao(int valor) { Gravar("SAT", "NumeroSessao", valor); }
};

class TBalanca : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT_ESTRITO(Modelo, "BALANCA", "Modelo", 0)
    CFG_TEXTO(Porta, "BALANCA", "Porta", QStringLiteral("COM1"))
    CFG_INT_ESTRITO(Baud, "BALANCA", "Baud", 9600)
    CFG_INT_ESTRITO(Data, "BALANCA", "Data", 8)
    CFG_INT_ESTRITO(Parity, "BALANCA", "Parity", 0)
    CFG_INT_ESTRITO(Stop, "BALANCA", "Stop", 0)
    CFG_INT_ESTRITO(HandShake, "BALANCA", "HandShake", 0)
};

class TNFe : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_LOGICO(UsarUniDANFE, "NFE", "UsarUniDANFE", false)
    CFG_TEXTO(CaminhoUniDANFE, "NFE", "CaminhoUniDANFE", QString())
};

class TAcessoREST : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
    CFG_INT_ESTRITO(Porta, "AcessoREST", "Porta", 8082)
public:
    // Enciphered when written; a clear value of an older file is still read.
    QString Senha() const { return fSenha; }
    void SetSenha(const QString &valor);

private:
    QString fSenha = LerSenha("AcessoREST", "Senha", SenhaPadrao());
    CFG_TEXTO(Usuario, "AcessoREST", "Usuario", UsuarioPadrao())
    CFG_LOGICO(GravaLog, "AcessoREST", "GravaLog", false)
public:
    // The account used when the file has none: a deployment setting, taken
    // from ESCRITORIO_REST_USUARIO and ESCRITORIO_REST_SENHA (empty when unset).
    static QString UsuarioPadrao();
    static QString SenhaPadrao();
};

class TConfigIni : public TBaseConfig
{
public:
    // Not for use: always throws. Use GetInstance.
    TConfigIni();

    // The run's configuration, read on the first call from ArquivoConfig (or
    // the file given to DefinirOrigem) under ChaveCripto; an empty name
    // becomes the default: the program's folder, the module code and ".cfg".
    // A failure is raised as "TConfigIni.GetInstance: " + message.
    static TConfigIni *GetInstance();
    // Chooses the file and key of the next GetInstance (the start-up does it
    // once ArquivoConfig and ChaveCripto are known).
    static void DefinirOrigem(const QString &arquivo, int chave);
    static void DeleteInstance();
    // A configuration of its own for a given file and key (not the singleton).
    static std::unique_ptr<TConfigIni> Abrir(const QString &arquivo, int chave);
    // The default name: program folder + module code + ".cfg".
    static QString ArquivoPadrao();

    TConectorZeos *ConectorLocal() const { return fConectorLocal.get(); }
    TConectorZeos *ConectorServidor() const { return fConectorServidor.get(); }
    TMiniImpressora *MiniImpressora() const { return fMiniImpressora.get(); }
    TImpressoraMatricial *ImpressoraMatricial() const { return fImpressoraMatricial.get(); }
    TMirdalOnline *MirdalOnline() const { return fMirdalOnline.get(); }
    TConcentradorVendas *ConcentradorVendas() const { return fConcentradorVendas.get(); }
    TECF *ECF() const { return fECF.get(); }
    TConcentrador *Concentrador() const { return fConcentrador.get(); }
    TPdv *Pdv() const { return fPdv.get(); }
    TTerminal *Terminal() const { return fTerminal.get(); }
    TServidorHorse *ServidorHorse() const { return fServidorHorse.get(); }
    TTEF *TEF() const { return fTEF.get(); }
    TSATIni *SAT() const { return fSAT.get(); }
    TBalanca *Balanca() const { return fBalanca.get(); }
    TNFe *NFE() const { return fNFE.get(); }
    TAcessoREST *AcessoREST() const { return fAcessoREST.get(); }

    int Chave() const { return fChave; }
    // True only when the deciphered "sincronizar" is exactly "S".
    bool Sincronizar() const { return fSincronizar; }
    void SetSincronizar(bool valor);

private:
    struct Construir {
    };

public:
    TConfigIni(Construir, const QString &arquivo, int chave);

private:
    bool LerSincronizar();

    // In the order the keys are read.
    int fChave;
    std::unique_ptr<TConectorZeos> fConectorLocal = std::make_unique<TConectorZeos>(Arquivo(), tcLocal, fChave);
    std::unique_ptr<TConectorZeos> fConectorServidor = std::make_unique<TConectorZeos>(Arquivo(), tcServidor, fChave);
    CFG_DATA(UltChecAtualizacao, "infoGeral", "ultimaChecagemAtualizacao")
    bool fSincronizar = LerSincronizar();
    CFG_INT(IdCaixa, "InfoGeral", "idCaixa", 0)
    CFG_INT(AlertaRAC, "infoGeral", "alertaRAC", 0)
    std::unique_ptr<TMiniImpressora> fMiniImpressora = std::make_unique<TMiniImpressora>(Arquivo(), fChave);
    CFG_LOGICO(BaixaAutomatica, "MiniImpressora", "BaixaAutomatica", true)
    CFG_LOGICO(ImpComprovante, "MiniImpressora", "ImpComprovante", true)
    CFG_LOGICO(PreVisualizarCFeNFCe, "MiniImpressora", "PreVisualizarCFeNFCe", false)
    CFG_LOGICO(BackupAutomatico, "InfoGeral", "BackupAutomatico", true)
    std::unique_ptr<TImpressoraMatricial> fImpressoraMatricial =
        std::make_unique<TImpressoraMatricial>(Arquivo(), fChave);
    CFG_INT(TelaInicial, "InfoGeral", "TelaInicial", 0)
    CFG_LOGICO(GerarEntrega, "vendas", "GerarEntrega", false)
    CFG_INT(TipoBalanca, "InfoGeral", "TipoBalanca", 0)
    CFG_LOGICO(GerarComprovante, "comprovante_entrega_parcial", "gerar_comprovante", true)
    CFG_LOGICO(GerarResumoCliente, "comprovante_entrega_parcial", "gerar_resumo_cliente", false)
    CFG_LOGICO(GerarResumoProduto, "comprovante_entrega_parcial", "gerar_resumo_produto", true)
    std::unique_ptr<TMirdalOnline> fMirdalOnline = std::make_unique<TMirdalOnline>(Arquivo(), fChave);
    std::unique_ptr<TConcentradorVendas> fConcentradorVendas = std::make_unique<TConcentradorVendas>(Arquivo(), fChave);
    std::unique_ptr<TECF> fECF = std::make_unique<TECF>(Arquivo(), fChave);
    std::unique_ptr<TConcentrador> fConcentrador = std::make_unique<TConcentrador>(Arquivo(), fChave);
    CFG_LOGICO(TelaECFAberta, "InfoGeral", "TelaECFAberta", false)
    std::unique_ptr<TPdv> fPdv = std::make_unique<TPdv>(Arquivo(), fChave);
    std::unique_ptr<TTerminal> fTerminal = std::make_unique<TTerminal>(Arquivo(), fChave);
    std::unique_ptr<TServidorHorse> fServidorHorse = std::make_unique<TServidorHorse>(Arquivo(), fChave);
    std::unique_ptr<TTEF> fTEF = std::make_unique<TTEF>(Arquivo(), fChave);
    std::unique_ptr<TSATIni> fSAT = std::make_unique<TSATIni>(Arquivo(), fChave);
    std::unique_ptr<TBalanca> fBalanca = std::make_unique<TBalanca>(Arquivo(), fChave);
    std::unique_ptr<TNFe> fNFE = std::make_unique<TNFe>(Arquivo(), fChave);
    std::unique_ptr<TAcessoREST> fAcessoREST = std::make_unique<TAcessoREST>(Arquivo(), fChave);
    CFG_LOGICO(BloquearFinalizacao, "vendas", "BloquearFinalizacao", false)
};

// The run's configuration (set by the start-up; null before it).
extern TConfigIni *ConfigIni;

#undef CFG_MOEDA
#undef CFG_DATA
#undef CFG_LOGICO
#undef CFG_INT_ESTRITO
#undef CFG_INT
#undef CFG_TEXTO
#undef CFG_PROP
