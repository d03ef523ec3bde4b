// Writes the connection of the local configuration file beside the program
// from the installation's settings (ESCRITORIO_DB_HOST, _PORT, _NAME, _USER,
// _PASSWORD), enciphered as the program reads it. scripts/run calls it.
#include "ProgramFolder.h"
#include "UConfig.h"
#include "UCripto.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString versao = os::FileVersion();
    const int maior = versao.left(1).toInt();
    const QString codigo = os::ModuleCode();
    // The same key and file name as the start-up check uses.
    const int chave = maior < 2 ? GerarChaveCripto(codigo) : GerarChaveCripto(versao.left(1) + codigo);
    const QString arquivo =
        os::ProgramFolder() + codigo + (maior < 2 ? QStringLiteral(".cfg") : QStringLiteral(".cfgx"));
    try {
        auto cfg = TConfigIni::Abrir(arquivo, chave);
        TConectorZeos *s = cfg->ConectorServidor();
        s->SetHostName(qEnvironmentVariable("ESCRITORIO_DB_HOST", QStringLiteral("127.0.0.1")));
        s->SetPort(qEnvironmentVariable("ESCRITORIO_DB_PORT", QStringLiteral("3306")).toInt());
        s->SetDatabase(qEnvironmentVariable("ESCRITORIO_DB_NAME", QStringLiteral("larvanto")));
        s->SetUser(qEnvironmentVariable("ESCRITORIO_DB_USER"));
        s->SetPassword(qEnvironmentVariable("ESCRITORIO_DB_PASSWORD"));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Não foi possível gravar %s: %s\n", qPrintable(arquivo), e.what());
        return 1;
    }
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::printf("%s\n", qPrintable(arquivo));
    return 0;
}
