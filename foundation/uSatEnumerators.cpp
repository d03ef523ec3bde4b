/*
 * Lists the texts of four enumerations so that a text's index is its ordinal: index 1 of
 * TextosAmbiente is taHomologacao. Reordering a list would give stored numbers another text.
 */
#include "uSatEnumerators.h"

namespace sat
{

QStringList TextosRegimeTributarioISSQN()
{
    return {QStringLiteral("Microempresa Municipal"),
            QStringLiteral("Estimativa"),
            QStringLiteral("Sociedade Profissionais"),
            QStringLiteral("Cooperativa"),
            QStringLiteral("MEI"),
            QString()};
}

QStringList TextosModelo()
{
    return {QStringLiteral("Nenhum"), QStringLiteral("Dinâmico cdecl"), QStringLiteral("Dinâmico stdcall"),
            QStringLiteral("MFe Integrador XML")};
}

QStringList TextosAmbiente()
{
    return {QStringLiteral("Produção"), QStringLiteral("Homologação")};
}

// The empty first text holds the place of cwfNONE, keeping "WEP" at 1.
QStringList TextosCriptWiFi()
{
    return {QString(), QStringLiteral("WEP"), QStringLiteral("WPA PERSONAL"), QStringLiteral("WPA ENTERPRISE")};
}

} // namespace sat
