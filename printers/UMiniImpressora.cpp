/*
 * Sorts the printer models into families and supplies the choice lists of models, ports, installed
 * printers and serial settings. The overloads taking an index hold the rules; those taking a
 * choice item extract its key, ask the index overload and fall back to "none" or false when that
 * throws. The driver base owns the POS component, which answers for the column widths unless the
 * driver is marked as spooler or DLL.
 */
#include "UMiniImpressora.h"

#include "UString.h"

#include <QPrinterInfo>

// The order must follow TImpressoras, since the index is the enumerator: impElginPOS is 7 and
// finds "Elgin POS".
const char *const NomesImpressoras[QuantidadeImpressoras] = {
    "Daruma DLL",       "Bematech POS",   "Spooler Padrão", "Nenhuma",          "Epson POS",
    "Daruma POS",       "Elgin Spooler",  "Elgin POS",      "Tanca POS",        "Print ID POS",
    "Spooler ACBr",     "GPrinter POS",   "Star POS",       "Elgin VOX POS",    "Diebold POS",
    "Bematech Spooler", "Daruma Spooler", "Star Spooler",   "Elgin VOX Spooler"};

AMiniImpressora::AMiniImpressora() : ACBrPosPrinter(std::make_unique<dev::PosPrinter>())
{
}

AMiniImpressora::~AMiniImpressora()
{
    // The derived destructor has already run, but the component still exists: members are
    // destroyed after this body.
    ACBrPosPrinter->Desativar();
}

int AMiniImpressora::ColunasFonteNormal() const
{
    // Spooler and DLL drivers don't print through the component, so fixed widths stand in: 48
    // here, 24 expanded, 64 condensed.
    return fSpooler || fDll ? 48 : ACBrPosPrinter->ColunasFonteNormal();
}

int AMiniImpressora::ColunasFonteExpandida() const
{
    return fSpooler || fDll ? 24 : ACBrPosPrinter->ColunasFonteExpandida();
}

int AMiniImpressora::ColunasFonteCondensada() const
{
    return fSpooler || fDll ? 64 : ACBrPosPrinter->ColunasFonteCondensada();
}

int AMiniImpressora::IndiceImpressora(const QString &nome)
{
    // The comparison is case-sensitive: "caixa" does not find "Caixa".
    return int(QPrinterInfo::availablePrinterNames().indexOf(nome));
}

QStringList AMiniImpressora::GetModeloImpressoras()
{
    // "No printer" leads the list, so the loop skips it. The written "[3]" must stay equal to
    // impNenhuma, because ModeloDoItem reads the key back.
    QStringList lista{QStringLiteral("[3] ") + QString::fromUtf8(NomesImpressoras[impNenhuma])};
    for (int i = 0; i < QuantidadeImpressoras; ++i)
        if (i != impNenhuma)
            lista << QStringLiteral("[%1] %2").arg(i).arg(QString::fromUtf8(NomesImpressoras[i]));
    return lista;
}

QStringList AMiniImpressora::GetPortas(bool Serial)
{
    QStringList lista;
    // The factory's PortaLocal also uses this list to tell a local port from a network address.
    for (int i = 1; i <= 10; ++i)
        lista << QStringLiteral("COM%1").arg(i);
    if (!Serial)
        lista << QStringLiteral("USB") << QStringLiteral("LPT1") << QStringLiteral("LPT2") << QStringLiteral("LPT3");
    return lista;
}

QStringList AMiniImpressora::GetImpressoras(int Modelo)
{
    if (ATipoMiniImpressora::TipoImpressora(Modelo) != tmiSpooler)
        return {};
    return QPrinterInfo::availablePrinterNames();
}

QStringList AMiniImpressora::GetBaud()
{
    return {"110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",
            "14400", "19200", "38400", "56000", "57600", "115200", "230400"};
}

QStringList AMiniImpressora::GetData()
{
    return {"5", "6", "7", "8"};
}

namespace
{

// The choice item's key; 3 (no printer) when missing or not a number.
int ModeloDoItem(const QString &item)
{
    bool ok = false;
    const int n = ExtrairCodigo(item).trimmed().toInt(&ok);
    // The flag decides, not the number: a failed toInt gives 0, which is the valid index
    // impDarumaDLL.
    return ok ? n : impNenhuma;
}

} // namespace

TTipoMiniImpressora ATipoMiniImpressora::TipoImpressora(int aModelo)
{
    switch (aModelo) {
    case impDarumaDLL:
        return tmiDLL;
    case impNenhuma:
        return tmiNenhum;
    case impSpoolerPadrao:
    case impElginSpooler:
    case impSpoolerACBr:
    case impBematechSpooler:
    case impDarumaSpooler:
    case impStarSpooler:
    case impElginVOXSpooler:
        return tmiSpooler;
    // A new spooler or DLL model needs its own case above, or it counts as ESC/POS.
    default:
        return tmiPOS;
    }
}

TTipoMiniImpressora ATipoMiniImpressora::TipoImpressora(const QString &aModelo)
{
    try {
        return TipoImpressora(ModeloDoItem(aModelo));
    } catch (const std::exception &) {
        return tmiNenhum;
    }
}

bool ATipoMiniImpressora::LiberarPorta(int aModelo)
{
    const auto tipo = TipoImpressora(aModelo);
    return tipo == tmiDLL || tipo == tmiPOS;
}

bool ATipoMiniImpressora::LiberarPorta(const QString &aModelo)
{
    try {
        return LiberarPorta(ModeloDoItem(aModelo));
    } catch (const std::exception &) {
        return false;
    }
}

bool ATipoMiniImpressora::LiberarBaudRate(int aModelo)
{
    // These are the models whose TConfigMarca row has "BAUD=" alone; the other rows fix their own
    // serial parameters.
    return aModelo == impBematechPOS || aModelo == impDarumaPOS;
}

bool ATipoMiniImpressora::LiberarBaudRate(const QString &aModelo)
{
    try {
        return LiberarBaudRate(ModeloDoItem(aModelo));
    } catch (const std::exception &) {
        return false;
    }
}
