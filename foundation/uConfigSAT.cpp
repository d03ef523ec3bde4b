/*
 * Turns each property of the SAT settings into one key of the configuration file or of the
 * settings table, and converts between the stored text and the property's type. A getter goes
 * through a LerArq or LerTab helper, which asks ArquivoAtual or ConexaoAtual for the store at that
 * moment; setters take the same path through GravarArq or GravarTab. The objects of one tree share
 * a single constant TOrigemSAT, and trees without a connection of their own fall back on the
 * global one. DefinirConexao must therefore run before such a tree touches a table value, while
 * file values work without it.
 */
#include "uConfigSAT.h"

#include "ProgramFolder.h"
#include "UCripto.h"
#include "UFuncoesBD.h"
#include "UGetSerial.h"

#include <QDir>
#include <stdexcept>

namespace
{

// Names both the file section and the table group, so changing it would leave the values already
// stored in either place unfound.
const QString kSecao = QStringLiteral("sat");
// Protected values use the variant of the configuration file's connection values.
constexpr int kVariante = 2;

// Borrowed, never deleted here: whoever passes it to DefinirConexao keeps it alive while table
// values are in use.
data::Connection *gConexao = nullptr;
// Owned by GetInstance and DeleteInstance; null means that the next GetInstance builds a new tree.
TConfigSATBlo *gInstancia = nullptr;

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

// The two parts are joined as they stand, with no separator added between them. Slashes become
// backslashes on Windows, so "Log/Sat.txt" ends there as "Log\Sat.txt".
QString PastaPrograma(const char *relativo = "")
{
    return QDir::toNativeSeparators(os::ProgramFolder() + QString::fromUtf8(relativo));
}

} // namespace

// ---------------------------------------------------------------- base

TSatBaseConfig::TSatBaseConfig(std::shared_ptr<const TOrigemSAT> origem)
    : TBaseConfig(origem->Arquivo, origem->Chave), fOrigem(std::move(origem))
{
}

// Chooses the file in order: the origin's own, the one ConfigIni has open, then ArquivoConfig or,
// if that is empty, the default path. It is worked out on each access, so it follows a later
// change of ConfigIni.
QString TSatBaseConfig::ArquivoAtual() const
{
    if (!fOrigem->Arquivo.isEmpty())
        return fOrigem->Arquivo;
    if (ConfigIni)
        return ConfigIni->Arquivo();
    return ArquivoConfig.isEmpty() ? TConfigIni::ArquivoPadrao() : ArquivoConfig;
}

// Follows the same choice as ArquivoAtual, so that a protected value is handled with the key of
// the file it lies in; change the two together. The origin's key is taken directly only along with
// a file name: with an empty Arquivo, an existing ConfigIni supplies the key even if Chave was
// filled in.
int TSatBaseConfig::ChaveAtual() const
{
    if (!fOrigem->Arquivo.isEmpty())
        return fOrigem->Chave;
    return ConfigIni ? ConfigIni->Chave() : ChaveCripto;
}

data::Connection &TSatBaseConfig::ConexaoAtual() const
{
    // The origin's connection wins over the global one. Looking it up on each call lets
    // DefinirConexao come after the tree is built.
    data::Connection *c = fOrigem->Conexao ? fOrigem->Conexao : gConexao;
    if (!c)
        throw std::runtime_error("Configurações do SAT: nenhuma conexão com o banco de dados foi definida.");
    return *c;
}

QString TSatBaseConfig::LerArqTexto(const char *chave, const QString &padrao)
{
    return LerIni(kSecao, L(chave), padrao, ArquivoAtual());
}

// The default travels as text through the same read and conversion as a stored value. It stands in
// only at the read: for a stored text that is no number, the result is whatever TextoParaInteiro
// makes of it, not padrao.
int TSatBaseConfig::LerArqInteiro(const char *chave, int padrao)
{
    return cfg::TextoParaInteiro(LerArqTexto(chave, QString::number(padrao)));
}

bool TSatBaseConfig::LerArqLogico(const char *chave, bool padrao)
{
    return cfg::TextoParaLogico(LerArqTexto(chave, cfg::LogicoParaTexto(padrao)));
}

QString TSatBaseConfig::LerArqProtegido(const char *chave)
{
    // Key and variant must equal those used in GravarArqProtegido, or the stored text cannot be
    // turned back.
    return DescriptografarTabela(LerArqTexto(chave, QString()), ChaveAtual(), kVariante);
}

// The other file writers convert their value to text and end here.
void TSatBaseConfig::GravarArq(const char *chave, const QString &valor)
{
    GravarIni(kSecao, L(chave), valor, ArquivoAtual());
}

void TSatBaseConfig::GravarArq(const char *chave, int valor)
{
    GravarArq(chave, QString::number(valor));
}

// A plain const char * given as the value would also choose this overload, because C++ prefers
// pointer to bool over building a QString. Pass texts as QString.
void TSatBaseConfig::GravarArq(const char *chave, bool valor)
{
    GravarArq(chave, cfg::LogicoParaTexto(valor));
}

void TSatBaseConfig::GravarArqProtegido(const char *chave, const QString &valor)
{
    GravarArq(chave, Criptografar(valor, ChaveAtual(), kVariante));
}

QString TSatBaseConfig::LerTabTexto(const char *chave, const QString &padrao)
{
    // toString turns a null or invalid variant into an empty text.
    return GetConfig(kSecao, L(chave), padrao, ConexaoAtual()).toString();
}

int TSatBaseConfig::LerTabInteiro(const char *chave, int padrao)
{
    return cfg::TextoParaInteiro(LerTabTexto(chave, QString::number(padrao)));
}

bool TSatBaseConfig::LerTabLogico(const char *chave, bool padrao)
{
    return cfg::TextoParaLogico(LerTabTexto(chave, cfg::LogicoParaTexto(padrao)));
}

// The one way to the table for writing, so the false handed to SetConfig holds for all table
// setters.
void TSatBaseConfig::GravarTab(const char *chave, const QVariant &valor)
{
    SetConfig(kSecao, L(chave), valor, ConexaoAtual(), false);
}

// ---------------------------------------------------------------- properties

#define SAT_TEXTO_ARQ(Classe, Nome, Chave, Padrao)                                                                     \
    QString Classe::Nome()                                                                                             \
    {                                                                                                                  \
        return LerArqTexto(Chave, Padrao);                                                                             \
    }                                                                                                                  \
    void Classe::Set##Nome(const QString &valor)                                                                       \
    {                                                                                                                  \
        GravarArq(Chave, valor);                                                                                       \
    }
// Takes no default, since the read falls back on an empty text.
#define SAT_PROTEGIDO_ARQ(Classe, Nome, Chave)                                                                         \
    QString Classe::Nome()                                                                                             \
    {                                                                                                                  \
        return LerArqProtegido(Chave);                                                                                 \
    }                                                                                                                  \
    void Classe::Set##Nome(const QString &valor)                                                                       \
    {                                                                                                                  \
        GravarArqProtegido(Chave, valor);                                                                              \
    }
// The enumerator's number is what gets stored: a property set to the enumerator of value 2 is
// written as "2" and cast back from 2. Renumbering an enum would thus change the meaning of saved
// settings. The cast checks no range, so a number without an enumerator reaches the caller
// unchanged.
#define SAT_INT_ARQ(Classe, Tipo, Nome, Chave, Padrao)                                                                 \
    Tipo Classe::Nome()                                                                                                \
    {                                                                                                                  \
        return Tipo(LerArqInteiro(Chave, Padrao));                                                                     \
    }                                                                                                                  \
    void Classe::Set##Nome(Tipo valor)                                                                                 \
    {                                                                                                                  \
        GravarArq(Chave, int(valor));                                                                                  \
    }
// Padrao is pasted into the getter's body, so a default such as PastaPrograma() is evaluated on
// each get.
#define SAT_TEXTO_TAB(Classe, Nome, Chave, Padrao)                                                                     \
    QString Classe::Nome()                                                                                             \
    {                                                                                                                  \
        return LerTabTexto(Chave, Padrao);                                                                             \
    }                                                                                                                  \
    void Classe::Set##Nome(const QString &valor)                                                                       \
    {                                                                                                                  \
        GravarTab(Chave, valor);                                                                                       \
    }
// The cast to int makes the variant hold a plain number, which LerTabInteiro can read back from
// its text.
#define SAT_INT_TAB(Classe, Tipo, Nome, Chave, Padrao)                                                                 \
    Tipo Classe::Nome()                                                                                                \
    {                                                                                                                  \
        return Tipo(LerTabInteiro(Chave, Padrao));                                                                     \
    }                                                                                                                  \
    void Classe::Set##Nome(Tipo valor)                                                                                 \
    {                                                                                                                  \
        GravarTab(Chave, int(valor));                                                                                  \
    }

// All the classes write to the same section, so the prefix in the key keeps them apart, as with
// "Lan_IP" and "Proxy_Ip".
SAT_INT_ARQ(TLan, TSatTipoLan, Tipo, "Lan_Tipo", 0)
SAT_TEXTO_ARQ(TLan, DNS1, "Lan_DNS1", QString())
SAT_TEXTO_ARQ(TLan, DNS2, "Lan_DNS2", QString())
SAT_TEXTO_ARQ(TLan, GW, "Lan_GW", QString())
SAT_TEXTO_ARQ(TLan, IP, "Lan_IP", QString())
SAT_TEXTO_ARQ(TLan, Mask, "Lan_Mask", QString())

SAT_INT_ARQ(TProxy, int, Proxy, "Proxy_Proxy", 0)
SAT_TEXTO_ARQ(TProxy, Ip, "Proxy_Ip", QString())
SAT_INT_ARQ(TProxy, int, Porta, "Proxy_Porta", 0)
SAT_PROTEGIDO_ARQ(TProxy, Senha, "Proxy_Senha")
SAT_TEXTO_ARQ(TProxy, Usuario, "Proxy_Usuario", QString())

TRede::TRede(std::shared_ptr<const TOrigemSAT> origem)
    : TSatBaseConfig(origem), fLan(std::make_unique<TLan>(origem)), fProxy(std::make_unique<TProxy>(origem))
{
}

// The setter's name is "Set" pasted to the property name with its case kept: tipoInter gives
// SettipoInter, which must match the declaration in the class.
SAT_INT_ARQ(TRede, TSatTipoInterface, tipoInter, "Rede_TipoInter", 0)
SAT_TEXTO_ARQ(TRede, SSID, "Rede_Ssid", QString())
SAT_INT_ARQ(TRede, TCriptWiFi, Criptografia, "Rede_CriptWifi", 0)
SAT_PROTEGIDO_ARQ(TRede, codigo, "Rede_Codigo")
SAT_TEXTO_ARQ(TRede, usuario, "Rede_Usuario", QString())
SAT_PROTEGIDO_ARQ(TRede, senha, "Rede_Senha")

bool TImpressao::ImprimeEmUmaLinha()
{
    return LerArqLogico("Impressao_ImprimeEmUmaLinha", false);
}

// Flags have no macro, so their getters and setters are written out by hand.
void TImpressao::SetImprimeEmUmaLinha(bool valor)
{
    GravarArq("Impressao_ImprimeEmUmaLinha", valor);
}

// The pointer is copied, not moved, because the base and both children each need it. It must not
// be null: the base constructor reads the file name and key through it.
TSatConfig::TSatConfig(std::shared_ptr<const TOrigemSAT> origem)
    : TSatBaseConfig(origem), fImpressao(std::make_unique<TImpressao>(origem)), fRede(std::make_unique<TRede>(origem))
{
}

// The macro's ending decides the store: ARQ for the file, TAB for the table. Switching a line from
// one to the other leaves the value saved so far behind, and a TAB property throws when no
// connection is set.
SAT_INT_ARQ(TSatConfig, int, EquipamentoSAT, "Sat_EquipamentoSAT", 0)
SAT_INT_TAB(TSatConfig, TRegimeTributario, RegTrib, "Sat_RegTrib", 0)
SAT_INT_TAB(TSatConfig, TRegimeTributarioISSQN, RegTribIssqn, "Sat_RegTribIssqn", rtiNenhum)
SAT_INT_ARQ(TSatConfig, TSatModelo, Modelo, "Sat_Modelo", smDinamico_cdecl)
SAT_TEXTO_ARQ(TSatConfig, ArqLog, "Sat_ArqLog", PastaPrograma("Log/Sat.txt"))
SAT_TEXTO_ARQ(TSatConfig, NomeDLL, "Sat_NomeDll", PastaPrograma("SAT.dll"))
SAT_PROTEGIDO_ARQ(TSatConfig, CodigoAtivacao, "Sat_CodAtiv")
SAT_INT_ARQ(TSatConfig, int, NumeroCaixa, "Sat_NumeroCaixa", 0)
SAT_INT_TAB(TSatConfig, TTipoAmbiente, TpAmb, "Sat_TpAmb", taHomologacao)
SAT_INT_TAB(TSatConfig, int, PaginaDeCodigo, "Sat_PaginaDeCodigo", 0)
SAT_TEXTO_TAB(TSatConfig, versaoDadosEnt, "Sat_versaoDadosEnt", QString())
SAT_TEXTO_TAB(TSatConfig, Assinatura, "assinatura", QString())
SAT_TEXTO_TAB(TSatConfig, DiretorioXML, "Sat_DiretorioXML", PastaPrograma())
SAT_TEXTO_ARQ(TSatConfig, IntegradorInput, "Sat_IntegradorInput", QStringLiteral("C:\\Integrador\\Input\\"))
SAT_TEXTO_ARQ(TSatConfig, IntegradorOutput, "Sat_IntegradorOutput", QStringLiteral("C:\\Integrador\\Output\\"))

bool TSatConfig::IndRateioIssqn()
{
    return LerTabLogico("Sat_IndRateio", false);
}

void TSatConfig::SetIndRateioIssqn(bool valor)
{
    GravarTab("Sat_IndRateio", valor);
}

#undef SAT_INT_TAB
#undef SAT_TEXTO_TAB
#undef SAT_INT_ARQ
#undef SAT_PROTEGIDO_ARQ
#undef SAT_TEXTO_ARQ

// ---------------------------------------------------------------- singleton

TConfigSATBlo::TConfigSATBlo() : fSat(std::make_unique<TSatConfig>())
{
}

TConfigSATBlo *TConfigSATBlo::GetInstance()
{
    if (!gInstancia) {
        try {
            gInstancia = new TConfigSATBlo;
        } catch (const std::exception &e) {
            // The original exception type is lost here, so callers can only catch runtime_error or
            // a base of it. gInstancia is assigned only after a successful construction, so after
            // a failure the next call tries again.
            throw std::runtime_error("TConfigSATBlo.GetInstance: " + std::string(e.what()));
        }
    }
    return gInstancia;
}

// Pointers obtained from GetInstance, Sat, Rede and the like dangle after this call. The global is
// cleared before the delete so that it never points at a freed object; with no instance the delete
// does nothing. The connection stays set for a later instance.
void TConfigSATBlo::DeleteInstance()
{
    TConfigSATBlo *instancia = gInstancia;
    gInstancia = nullptr;
    delete instancia;
}

// Replaces the connection for existing trees too, except those whose origin has its own. Null
// withdraws it, and table access through the global then throws.
void TConfigSATBlo::DefinirConexao(data::Connection *conexao)
{
    gConexao = conexao;
}
