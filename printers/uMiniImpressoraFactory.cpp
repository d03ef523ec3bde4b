/*
 * Chooses and builds the driver for a printer model. A negative Fabricante means the workstation's
 * configuration supplies the model and the connection; otherwise the caller's values are used.
 * Obter validates them, prepares the Daruma library's settings if needed, has CriarDriver
 * construct the driver and records the model in it. The result is null for "no printer", so
 * callers must test it, and failures leave as EMiniImpressora.
 */
#include "uMiniImpressoraFactory.h"

#include "UBematechPOS.h"
#include "UConfigMiniImpressora.h"
#include "UDarumaPOS.h"
#include "UDieboldPOS.h"
#include "UElginPOS.h"
#include "UElginSpooler.h"
#include "UElginVOX.h"
#include "UEpsonPOS.h"
#include "UGPrinterPOS.h"
#include "UPrintIDPOS.h"
#include "UStarPOS.h"
#include "UTancaPOS.h"
#include "uDarumaFuncoes.h"
#include "uSpoolerACBr.h"
#include "uSpoolerFuncoes.h"

namespace
{

// A driver built with the given port or printer name, or from the configuration.
template <typename Driver> std::unique_ptr<AMiniImpressora> Criar(bool configurado, const QString &argumento)
{
    // The default constructor reads the configuration itself, so the argument is ignored in this
    // case.
    if (configurado)
        return std::make_unique<Driver>();
    return std::make_unique<Driver>(argumento);
}

std::unique_ptr<AMiniImpressora> CriarDriver(int modelo, bool configurado, const QString &impressora,
                                             const QString &porta)
{
    // ESC/POS drivers receive the port, spooler drivers the printer name. TDarumaDLL takes
    // neither, as its library finds the port.
    switch (modelo) {
    case impDarumaDLL:
        return std::make_unique<TDarumaDLL>();
    case impBematechPOS:
        return Criar<TBematechPos>(configurado, porta);
    case impEpsonPOS:
        return Criar<TEpsonPos>(configurado, porta);
    case impDarumaPOS:
        return Criar<TDarumaPos>(configurado, porta);
    case impElginPOS:
        return Criar<TElginPos>(configurado, porta);
    case impTancaPOS:
        return Criar<TTancaPos>(configurado, porta);
    case impPrintIDPOS:
        return Criar<TPrintIDPos>(configurado, porta);
    case impGPrinterPOS:
        return Criar<TGPrinterPOS>(configurado, porta);
    case impStarPOS:
        return Criar<TStarPOS>(configurado, porta);
    case impElginVOXPOS:
        return Criar<TElginVOX>(configurado, porta);
    case impDieboldPOS:
        return Criar<TDieboldPOS>(configurado, porta);
    case impSpoolerACBr:
        return Criar<TSpoolerACBr>(configurado, impressora);
    case impElginSpooler:
        return Criar<TElginSpooler>(configurado, impressora);
    case impSpoolerPadrao:
    case impBematechSpooler:
    case impDarumaSpooler:
    case impStarSpooler:
    case impElginVOXSpooler:
        // Several models share this class; Obter's SetModelo call tells them apart afterwards.
        return Criar<TSpoolerPadrao>(configurado, impressora);
    default:
        // Obter has already dealt with impNenhuma and dereferences the result, so each new model
        // needs a case above.
        return nullptr;
    }
}

bool PortaLocal(const QString &porta)
{
    const QStringList portas = AMiniImpressora::GetPortas(false);
    for (const QString &p : portas)
        if (p.compare(porta, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::unique_ptr<AMiniImpressora> Obter(int Fabricante, const QString &Impressora, const QString &Porta)
{
    const bool configurado = Fabricante < 0;
    int modelo = Fabricante;
    if (configurado)
        modelo = ConfigMiniImpressora().Fabricante();
    // A stored model this program does not know is a mistake to report, not "no printer".
    if (modelo < 0 || modelo >= QuantidadeImpressoras)
        throw EMiniImpressora(QStringLiteral("Modelo de Impressora Inválida."));
    // One of the two is enough. This comes before the impNenhuma test, so an explicit model 3 with
    // both blank raises, while a stored 3 returns null.
    if (!configurado && Impressora.trimmed().isEmpty() && Porta.trimmed().isEmpty())
        throw EMiniImpressora(QStringLiteral("Informações de conexão da Impressora Inválido."));
    if (modelo == impNenhuma)
        return nullptr;
    if (modelo == impDarumaDLL) {
        const QString porta = configurado ? ConfigMiniImpressora().Porta() : Porta;
        // Must precede CriarDriver, whose TDarumaDLL constructor loads the library and searches
        // for the printer. A listed port such as "com3" leaves the settings file alone.
        if (!PortaLocal(porta))
            TDarumaDLL::SetIp(porta);
    }
    auto driver = CriarDriver(modelo, configurado, Impressora, Porta);
    driver->SetModelo(TImpressoras(modelo));
    return driver;
}

} // namespace

std::unique_ptr<AMiniImpressora> TMiniImpressoraFactory::GetAMiniImpressora(int Fabricante, const QString &Impressora,
                                                                            const QString &Porta)
{
    try {
        return Obter(Fabricante, Impressora, Porta);
    } catch (const std::exception &e) {
        // Errors raised by Obter itself are caught as well, so they also carry the prefix.
        // EMiniImpressora stores its text as UTF-8, so accents survive the conversion.
        throw EMiniImpressora(QStringLiteral("TMiniImpressoraFactory.GetAMiniImpressora: ") +
                              QString::fromUtf8(e.what()));
    }
}
