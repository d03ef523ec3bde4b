// What each ESC/POS brand sets on the POS component, one row per brand.
#include "UBematechPOS.h"
#include "UDarumaPOS.h"
#include "UDieboldPOS.h"
#include "UElginPOS.h"
#include "UElginVOX.h"
#include "UEpsonPOS.h"
#include "UGPrinterPOS.h"
#include "UPrintIDPOS.h"
#include "UStarPOS.h"
#include "UTancaPOS.h"
#include "uSpoolerACBr.h"

namespace
{
using P = dev::ProtocoloEscPos;
// Copied to the component's Pagina by ConfigurarMarca; all the rows use it but Daruma's.
constexpr auto Cp850 = dev::PaginaCodigo::Cp850;
constexpr auto Cp1252 = dev::PaginaCodigo::Cp1252;
// "BAUD=" alone: the configured baud rate.
constexpr const char *Baud = "BAUD=";
// Not equal to "BAUD=", so ConfigurarMarca passes it on unchanged and the configured baud rate
// plays no part.
constexpr const char *Dtr38400 = "BAUD=38400 HANDSHAKE=DTR/DSR";
constexpr const char *Dtr115200 = "BAUD=115200 HANDSHAKE=DTR/DSR";
} // namespace

// clang-format off
//                                model           sleep  feed   no cutter  protocol      page    serial     raw    logo keys  spacing
const TConfigMarca MarcaBematechPos{impBematechPOS, 50,  true,  false,     P::Bematech,  Cp850,  Baud,      false, 32, 32,    0};
const TConfigMarca MarcaEpsonPos   {impEpsonPOS,    150, true,  false,     P::Epson,     Cp850,  Dtr38400,  false, 32, 32,    50};
// "BAUD=" is completed by ConfigurarMarca: a configured rate of 9600 gives "BAUD=9600".
// ATipoMiniImpressora::LiberarBaudRate names the models of the two rows that do this and has to
// follow any change here.
const TConfigMarca MarcaDarumaPos  {impDarumaPOS,   0,   true,  false,     P::Daruma,    Cp1252, Baud,      false, 1,  0,     50};
const TConfigMarca MarcaElginPos   {impElginPOS,    150, true,  false,     P::Epson,     Cp850,  Dtr38400,  false, 48, 48,    50};
// Logo keys 1 and 0 apply only while the configuration's KeyCode1 is negative, as in the other
// rows.
const TConfigMarca MarcaTancaPos   {impTancaPOS,    150, true,  false,     P::Epson,     Cp850,  Dtr115200, false, 1,  0,     50};
// With "no cutter" true, the feed value before it is not read: Guilhotina() decides.
const TConfigMarca MarcaPrintIDPos {impPrintIDPOS,  150, false, true,      P::Epson,     Cp850,  Dtr38400,  false, 32, 32,    50};
// The raw flag makes the port a printer name: "Caixa" becomes "RAW:Caixa". The serial parameters
// stay empty.
const TConfigMarca MarcaSpoolerACBr{impSpoolerACBr, 150, true,  false,     P::Epson,     Cp850,  "",        true,  48, 48,    0};
const TConfigMarca MarcaGPrinterPOS{impGPrinterPOS, 150, true,  false,     P::GPrinter,  Cp850,  Dtr38400,  false, 48, 48,    50};
const TConfigMarca MarcaStarPOS    {impStarPOS,     150, true,  false,     P::Star,      Cp850,  Dtr38400,  false, 48, 48,    50};
const TConfigMarca MarcaElginVOX   {impElginVOXPOS, 150, true,  false,     P::Vox,       Cp850,  Dtr38400,  false, 48, 48,    50};
const TConfigMarca MarcaDieboldPOS {impDieboldPOS,  150, true,  false,     P::Diebold,   Cp850,  Dtr38400,  false, 48, 48,    50};
// clang-format on
