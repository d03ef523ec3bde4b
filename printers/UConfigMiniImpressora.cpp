/*
 * Reads the receipt printers' workstation settings, with the port table and the library path both
 * starting from the section object that TConfigIni's instance holds.
 */
#include "UConfigMiniImpressora.h"

#include "ProgramFolder.h"
#include "UIniFile.h"

TMiniImpressora &ConfigMiniImpressora()
{
    return *TConfigIni::GetInstance()->MiniImpressora();
}

dev::MapaPortas MapaPortasDaEstacao()
{
    const QString secao = QStringLiteral("Portas");
    const TIniFile ini(ConfigMiniImpressora().Arquivo());
    dev::MapaPortas mapa;
    const QStringList chaves = ini.ReadSection(secao);
    for (const QString &chave : chaves) {
        // The case-insensitive match keeps "programalp" from being entered as a port name.
        if (chave.compare(QLatin1String("ProgramaLp"), Qt::CaseInsensitive) == 0)
            mapa.ProgramaLp = ini.ReadString(secao, chave, mapa.ProgramaLp).trimmed();
        else
            mapa.Entradas.insert(chave, ini.ReadString(secao, chave));
    }
    // Covers both a missing key and one that is blank after trimming.
    if (mapa.ProgramaLp.isEmpty())
        mapa.ProgramaLp = QStringLiteral("lp");
    return mapa;
}

QString CaminhoBibliotecaDaruma()
{
    const QString padrao = os::ProgramFolder() + QStringLiteral("libDarumaFramework.so");
    const QString valor =
        ConfigMiniImpressora().LerIni(QStringLiteral("MiniImpressora"), QStringLiteral("bibliotecaDaruma"), padrao);
    // A key that is present but blank counts as absent and gives the default path.
    return valor.trimmed().isEmpty() ? padrao : valor.trimmed();
}
