// The fiscal device's enumerations, stored as their ordinal numbers, and the
// texts the settings window lists for them in ordinal order.
#pragma once

#include <QStringList>

enum TRegimeTributario { rtSimplesNacional, rtNormal };
enum TRegimeTributarioISSQN {
    rtiMicroempresaMunicipal,
    rtiEstimativa,
    rtiSociedadeProfissionais,
    rtiCooperativa,
    rtiMEI,
    rtiNenhum
};
enum TSatModelo { smNenhum, smDinamico_cdecl, smDinamico_stdcall, mfe_Integrador_XML };
enum TTipoAmbiente { taProducao, taHomologacao };
enum TSatTipoInterface { stiETHE, stiWIFI };
enum TCriptWiFi { cwfNONE, cwfWEP, cwfWPA_PERSONAL, cwfWPA_ENTERPRISE };
enum TSatTipoLan { stlDHCP, stlPPPoE, stlIPFIX };

namespace sat
{
QStringList TextosRegimeTributarioISSQN();
QStringList TextosModelo();
QStringList TextosAmbiente();
QStringList TextosCriptWiFi();
} // namespace sat
