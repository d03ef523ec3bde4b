// The installation's helper beside the program (scripts/run and
// scripts/codigo-acesso call it):
//   escritorio-config                  checks the office's company settings
//       (ESCRITORIO_EMPRESA_*) and writes the connection of the local
//       configuration file from ESCRITORIO_DB_HOST, _PORT, _NAME, _USER and
//       _PASSWORD, enciphered as the program reads it;
//   escritorio-config --codigo-acesso [dd/mm/aaaa]
//       prints the settings window's access code of today (or of that day),
//       under the same installation secret the program reads
//       (ESCRITORIO_SEGREDO, else the file escritorio.chave beside the program).
#include "ProgramFolder.h"
#include "UChecaVersao.h"
#include "UConfig.h"
#include "UCripto.h"
#include "UEmpresaInstalacao.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>

namespace
{

int CodigoAcesso(const QStringList &args)
{
    QDate dia = QDate::currentDate();
    if (args.size() > 2) {
        dia = QDate::fromString(args.at(2), QStringLiteral("dd/MM/yyyy"));
        if (!dia.isValid()) {
            std::fprintf(stderr, "Data inválida: %s (use dd/mm/aaaa).\n", qPrintable(args.at(2)));
            return 2;
        }
    }
    std::printf("%s\n", qPrintable(GerarCodigoAcesso(dia)));
    return 0;
}

int GravarConexao()
{
    const TEmpresaInstalacao empresa = EmpresaDaInstalacao();
    if (!empresa.Vazia()) {
        if (const QString problema = ProblemaEmpresaInstalacao(empresa); !problema.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(QString(problema).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
            return 2;
        }
    }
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--codigo-acesso"))
        return CodigoAcesso(args);
    if (args.size() > 1) {
        std::fprintf(stderr, "Uso: escritorio-config [--codigo-acesso [dd/mm/aaaa]]\n");
        return 2;
    }
    return GravarConexao();
}
