/*
 * Moves settings between an INI file and typed fields. Building a section object runs its member
 * initialisers, which fetch text through LerIni, convert or decipher it and keep the result;
 * setters go the other way through Gravar and GravarIni. Conversion failures travel as
 * std::runtime_error, so one unreadable strict, logical or money key stops the whole TConfigIni
 * from being built. GetInstance creates the shared object on first use, so DefinirOrigem must run
 * before it to have any effect on that object.
 */
#include "UConfig.h"

#include "Arredondamento.h"
#include "UCripto.h"
#include "UDataDelphi.h"
#include "UIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ProgramFolder.h"
#include "UGetSerial.h"
#include "VersionInfo.h"

TConfigIni *ConfigIni = nullptr;

namespace
{

// Variant of the cipher for the connection values (host names use 3).
constexpr int kVarianteValores = 2;
// Reading and writing a value must use the same variant, so changing either number makes values
// already stored in configuration files undecipherable.
constexpr int kVarianteHost = 3;

// The message is stored as UTF-8, which is why the handlers in this file rebuild it with fromUtf8
// before adding their own text. Being noreturn, it lets callers go on without a return value after
// a failed check.
[[noreturn]] void Falhar(const QString &mensagem)
{
    throw std::runtime_error(mensagem.toStdString());
}

QString L(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// ---------------------------------------------------------------- conversions

namespace cfg
{

QString LogicoParaTexto(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

int TextoParaInteiro(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        Falhar(QStringLiteral("'%1' não é um número inteiro válido.").arg(texto));
    return v;
}

// The words are tried first, then a whole number, where any nonzero value counts as true: "-1" and
// "2" give true, "0" gives false. Empty text is neither and throws.
bool TextoParaLogico(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        Falhar(QStringLiteral("'%1' não é um valor lógico válido.").arg(texto));
    return n != 0;
}

// Works on digits only, without floating point, so no rounding occurs. "1.234,5" splits into
// "1.234" and "5", the first becomes 1234, and the result is 1234 x 10000 + 5000 = 12345000.
TValorMoeda TextoParaMoeda(const QString &texto)
{
    QString t = texto.trimmed();
    const auto invalido = [&] { Falhar(QStringLiteral("'%1' não é um valor monetário válido.").arg(texto)); };
    bool negativo = false;
    // The sign is taken off here and applied at the end, because "-0,5" has a whole part of zero
    // that could not carry it.
    if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    const int virgula = t.indexOf(u',');
    QString inteira = virgula < 0 ? t : t.left(virgula);
    const QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
    // Thousands separators only in their places ("1.234.567").
    if (inteira.contains(u'.')) {
        const QStringList grupos = inteira.split(u'.');
        // The first group may have one to three digits and the later ones need exactly three, so
        // "12.34" is refused instead of being read as 1234.
        for (int i = 0; i < grupos.size(); ++i)
            if (grupos[i].isEmpty() || (i > 0 && grupos[i].size() != 3) || (i == 0 && grupos[i].size() > 3))
                invalido();
        inteira = grupos.join(QString());
    }
    // One side of the comma may be empty (",5" or "5,"), but not both. Fourteen whole digits keep
    // the scaled value below 10^18, which fits in a qint64, and a fifth decimal is refused, not
    // rounded.
    if ((inteira.isEmpty() && fracao.isEmpty()) || inteira.size() > 14 || fracao.size() > 4)
        invalido();
    for (const QChar c : inteira + fracao)
        if (c < u'0' || c > u'9')
            invalido();
    // The decimals are padded on the right to four places, so "5" counts as 5000 and "05" as 500.
    const qint64 v = (inteira.isEmpty() ? 0 : inteira.toLongLong()) * 10000 +
                     (fracao.isEmpty() ? 0 : fracao.leftJustified(4, u'0').toLongLong());
    return negativo ? -v : v;
}

QString MoedaParaTexto(TValorMoeda valor)
{
    const bool negativo = valor < 0;
    // Negating in unsigned arithmetic keeps the lowest qint64 value valid, whose positive
    // counterpart does not exist as a signed number.
    const quint64 m = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    QString texto = QString::number(m / 10000);
    QString fracao = QStringLiteral("%1").arg(m % 10000, 4, 10, QLatin1Char('0'));
    // Trailing zeros go, and the comma with them when nothing remains: 12345000 becomes "1234,5"
    // and 10000 becomes "1". No thousands separators are written, and TextoParaMoeda reads the
    // result back to the same value.
    while (fracao.endsWith(u'0'))
        fracao.chop(1);
    if (!fracao.isEmpty())
        texto += u',' + fracao;
    return negativo ? u'-' + texto : texto;
}

} // namespace cfg

// ---------------------------------------------------------------- TBaseConfig

TBaseConfig::TBaseConfig(const QString &arquivo, int chaveCifra) : fArquivo(arquivo), fChaveCifra(chaveCifra)
{
}

// The flag belongs to this object alone, so a section that finds no file does not mark the
// TConfigIni that owns it.
QString TBaseConfig::LerIni(const QString &secao, const QString &chave, const QString &padrao, const QString &arquivo)
{
    const TIniFile ini(arquivo.isEmpty() ? fArquivo : arquivo);
    if (!ini.FileExists()) {
        fNewConfig = true;
        return padrao;
    }
    return ini.ReadString(secao, chave, padrao);
}

void TBaseConfig::GravarIni(const QString &secao, const QString &chave, const QString &valor, const QString &arquivo)
{
    TIniFile ini(arquivo.isEmpty() ? fArquivo : arquivo);
    // This test has to come before the write, which creates the file and would hide that it was
    // missing.
    if (!ini.FileExists())
        fNewConfig = true;
    ini.WriteString(secao, chave, valor);
}

QString TBaseConfig::LerTexto(const char *secao, const char *chave, const QString &padrao)
{
    return LerIni(L(secao), L(chave), padrao);
}

// The default itself travels as text, so a missing key and a normal value take the same path; the
// last line covers text that is present but not a number.
int TBaseConfig::LerInteiro(const char *secao, const char *chave, int padrao)
{
    bool ok = false;
    const int v = LerTexto(secao, chave, QString::number(padrao)).trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// The conversion message names the key, so that the operator can find it.
#define CFG_CONVERTER(expr, secao, chave)                                                                              \
    try {                                                                                                              \
        return expr;                                                                                                   \
    } catch (const std::runtime_error &e) {                                                                            \
        Falhar(QString::fromUtf8(e.what()) + QStringLiteral(" ([%1] %2 em %3)").arg(L(secao), L(chave), fArquivo));    \
    }

// The text is read outside the macro's try block, so only conversion errors get the section, key
// and file name added.
int TBaseConfig::LerInteiroEstrito(const char *secao, const char *chave, int padrao)
{
    const QString texto = LerTexto(secao, chave, QString::number(padrao));
    CFG_CONVERTER(cfg::TextoParaInteiro(texto), secao, chave)
}

bool TBaseConfig::LerLogico(const char *secao, const char *chave, bool padrao)
{
    const QString texto = LerTexto(secao, chave, cfg::LogicoParaTexto(padrao));
    CFG_CONVERTER(cfg::TextoParaLogico(texto), secao, chave)
}

TValorMoeda TBaseConfig::LerMoeda(const char *secao, const char *chave)
{
    const QString texto = LerTexto(secao, chave, QStringLiteral("0"));
    CFG_CONVERTER(cfg::TextoParaMoeda(texto), secao, chave)
}

#undef CFG_CONVERTER

QDate TBaseConfig::LerData(const char *secao, const char *chave)
{
    return DiasDelphiParaData(LerInteiro(secao, chave, 0));
}

// The default passes through the deciphering too, so a clear default password relies on unmarked
// text being returned as it is.
QString TBaseConfig::LerSenha(const char *secao, const char *chave, const QString &padrao)
{
    // Passwords use the connection values' variant under the run's key.
    return DescriptografarTabela(LerTexto(secao, chave, padrao), fChaveCifra, kVarianteValores);
}

void TBaseConfig::GravarSenha(const char *secao, const char *chave, const QString &valor)
{
    Gravar(secao, chave, Criptografar(valor, fChaveCifra, kVarianteValores));
}

void TBaseConfig::Gravar(const char *secao, const char *chave, const QString &valor)
{
    GravarIni(L(secao), L(chave), valor);
}

void TBaseConfig::Gravar(const char *secao, const char *chave, int valor)
{
    Gravar(secao, chave, QString::number(valor));
}

// Pass text as a QString: a bare string literal converts to bool before it converts to QString and
// would select this overload.
void TBaseConfig::Gravar(const char *secao, const char *chave, bool valor)
{
    Gravar(secao, chave, cfg::LogicoParaTexto(valor));
}

void TBaseConfig::Gravar(const char *secao, const char *chave, const QDate &valor)
{
    Gravar(secao, chave, QString::number(DataParaDiasDelphi(valor)));
}

// The argument's type decides the format: 15000 as TValorMoeda is stored as "1,5", but as an int
// it is stored as "15000".
void TBaseConfig::Gravar(const char *secao, const char *chave, TValorMoeda valor)
{
    Gravar(secao, chave, cfg::MoedaParaTexto(valor));
}

// ---------------------------------------------------------------- TConectorZeos

TConectorZeos::TConectorZeos(const QString &arquivo, TTipoConector tipo, int key)
    : TBaseConfig(arquivo, key), fTipo(tipo), fKey(key)
{
    // Each value must be read with the variant its setter writes with; HostName is the one that
    // differs.
    fDatabase = LerCifrado(QStringLiteral("Database"), kVarianteValores);
    fHostName = LerCifrado(QStringLiteral("HostName"), kVarianteHost);
    fPassword = LerCifrado(QStringLiteral("Password"), kVarianteValores);
    bool ok = false;
    const int porta = LerCifrado(QStringLiteral("Port"), kVarianteValores).trimmed().toInt(&ok);
    // A missing port deciphers to nothing usable as a number, so it ends in the same fallback as
    // an unreadable one.
    fPort = ok ? porta : 3306;
    fUser = LerCifrado(QStringLiteral("User"), kVarianteValores);
}

QString TConectorZeos::Secao() const
{
    return fTipo == tcLocal ? QStringLiteral("Connection") : QStringLiteral("Servidor");
}

QString TConectorZeos::LerCifrado(const QString &chave, int variante)
{
    return Descriptografar(LerIni(Secao(), chave, QString()), fKey, variante);
}

void TConectorZeos::GravarCifrado(const QString &chave, const QString &valor, int variante)
{
    GravarIni(Secao(), chave, Criptografar(valor, fKey, variante));
}

void TConectorZeos::SetDatabase(const QString &valor)
{
    // The file is written before the field changes, so an exception during the write leaves the
    // old value in memory. The other setters keep this order.
    GravarCifrado(QStringLiteral("Database"), valor, kVarianteValores);
    fDatabase = valor;
}

void TConectorZeos::SetHostName(const QString &valor)
{
    GravarCifrado(QStringLiteral("HostName"), valor, kVarianteHost);
    fHostName = valor;
}

void TConectorZeos::SetPassword(const QString &valor)
{
    GravarCifrado(QStringLiteral("Password"), valor, kVarianteValores);
    fPassword = valor;
}

void TConectorZeos::SetPort(int valor)
{
    GravarCifrado(QStringLiteral("Port"), QString::number(valor), kVarianteValores);
    fPort = valor;
}

void TConectorZeos::SetUser(const QString &valor)
{
    GravarCifrado(QStringLiteral("User"), valor, kVarianteValores);
    fUser = valor;
}

// ---------------------------------------------------------------- sections

int TMiniImpressora::LerFabricante()
{
    // LerInteiro would give 3 for unreadable text as well; parsing here keeps the missing and the
    // unreadable cases apart.
    bool ok = false;
    const int v = LerTexto("MiniImpressora", "fabricante", QStringLiteral("3")).trimmed().toInt(&ok);
    return ok ? v : 0;
}

int TTEF::LerTipo()
{
    const int v = LerInteiro("TEF", "Tipo", 0);
    return v > 1 ? 0 : v;
}

void TConcentradorVendas::SetSenha(const QString &valor)
{
    GravarSenha("ConcentradorVendas", "Senha", valor);
    // Only the file gets the enciphered form; the field holds clear text, as LerSenha leaves it
    // after loading.
    fSenha = valor;
}

void TAcessoREST::SetSenha(const QString &valor)
{
    GravarSenha("AcessoREST", "Senha", valor);
    fSenha = valor;
}

QString TAcessoREST::UsuarioPadrao()
{
    return qEnvironmentVariable("ESCRITORIO_REST_USUARIO");
}

QString TAcessoREST::SenhaPadrao()
{
    return qEnvironmentVariable("ESCRITORIO_REST_SENHA");
}

// ---------------------------------------------------------------- TConfigIni

namespace
{

// Owns the shared object. Pointers handed out by GetInstance, and the section pointers taken from
// it, are valid until DeleteInstance.
std::unique_ptr<TConfigIni> gInstancia;
QString gArquivoOrigem;
int gChaveOrigem = 0;
bool gOrigemDefinida = false;

// The module code of the program's version information.
QString RecusarConstrucao()
{
    // Called as the argument of the base constructor, so it throws before the base exists and
    // before any member initialiser reads a key. The QString return type is there only to fit that
    // argument.
    Falhar(QStringLiteral("Para obter um TConfigIni invoque o método GetIntance"));
}

} // namespace

TConfigIni::TConfigIni() : TBaseConfig(RecusarConstrucao())
{
}

// The base and fChave are ready before the section members are built, because members initialise
// in declaration order; fChave must stay declared ahead of the members that use it.
TConfigIni::TConfigIni(Construir, const QString &arquivo, int chave) : TBaseConfig(arquivo, chave), fChave(chave)
{
}

bool TConfigIni::LerSincronizar()
{
    return Descriptografar(LerTexto("Connection", "sincronizar", QString()), fChave, kVarianteValores) ==
           QLatin1String("S");
}

void TConfigIni::SetSincronizar(bool valor)
{
    Gravar("Connection", "sincronizar",
           Criptografar(valor ? QStringLiteral("S") : QStringLiteral("N"), fChave, kVarianteValores));
    fSincronizar = valor;
}

QString TConfigIni::ArquivoPadrao()
{
    return QDir(os::ProgramFolder()).filePath(os::ModuleCode() + QStringLiteral(".cfg"));
}

std::unique_ptr<TConfigIni> TConfigIni::Abrir(const QString &arquivo, int chave)
{
    return std::make_unique<TConfigIni>(Construir{}, arquivo.isEmpty() ? ArquivoPadrao() : arquivo, chave);
}

void TConfigIni::DefinirOrigem(const QString &arquivo, int chave)
{
    // An instance that already exists keeps its file and key; the new origin counts after
    // DeleteInstance. It then stays in force for later calls, ahead of ArquivoConfig and
    // ChaveCripto.
    gArquivoOrigem = arquivo;
    gChaveOrigem = chave;
    gOrigemDefinida = true;
}

TConfigIni *TConfigIni::GetInstance()
{
    if (gInstancia)
        return gInstancia.get();
    try {
        QString arquivo = gArquivoOrigem;
        int chave = gChaveOrigem;
        if (!gOrigemDefinida) {
            // The default name is stored back in the global, so other code reading ArquivoConfig
            // sees the file in use. With a defined origin the global is left alone, and Abrir
            // replaces an empty name.
            if (ArquivoConfig.isEmpty())
                ArquivoConfig = ArquivoPadrao();
            arquivo = ArquivoConfig;
            chave = ChaveCripto;
        }
        // If Abrir throws, gInstancia stays empty and the next call tries again from the start.
        gInstancia = Abrir(arquivo, chave);
    } catch (const std::exception &e) {
        Falhar(QStringLiteral("TConfigIni.GetInstance: ") + QString::fromUtf8(e.what()));
    }
    return gInstancia.get();
}

void TConfigIni::DeleteInstance()
{
    // The comparison needs the old address, so it comes before the reset; otherwise ConfigIni
    // would be left pointing to a destroyed object. A ConfigIni that points to a separate
    // configuration is kept.
    if (ConfigIni == gInstancia.get())
        ConfigIni = nullptr;
    gInstancia.reset();
}
