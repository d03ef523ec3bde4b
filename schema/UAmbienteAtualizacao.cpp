/*
 * Holds one program-wide set of replaceable functions, created on first use, with a default for
 * each, including how the public key is read.
 */
#include "UAmbienteAtualizacao.h"
#include "ProgramFolder.h"

#include "UGetSerial.h"
#include "UGlobais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkInformation>

namespace
{

TAmbienteAtualizacao Padrao()
{
    TAmbienteAtualizacao a;
    a.SerialMaquina = GetSerialMaquina;
    a.CnpjEmpresa = [] { return Empresa.CNPJ; };
    a.ChavePublica = ChavePublicaPadrao;
    a.SemInternet = [] {
        // With no network backend to ask, the machine counts as online; only a definite
        // Disconnected reports otherwise.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            return false;
        return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
    };
    a.EncerrarPrograma = [] { QCoreApplication::exit(0); };
    return a;
}

} // namespace

TAmbienteAtualizacao &AmbienteAtualizacao()
{
    static TAmbienteAtualizacao a = Padrao();
    return a;
}

void RestaurarAmbienteAtualizacao()
{
    // Assigns in place, so references already taken stay valid.
    AmbienteAtualizacao() = Padrao();
}

QByteArray ChavePublicaPadrao()
{
    QByteArray texto = qgetenv("ESCRITORIO_CHAVE_ATUALIZACAO");
    if (texto.isEmpty()) {
        QFile f(QDir(os::ProgramFolder()).filePath(QStringLiteral("atualizacao.pub")));
        if (f.open(QIODevice::ReadOnly))
            texto = f.readAll();
    }
    const QByteArray chave = QByteArray::fromBase64(texto.trimmed());
    // A missing file or text that does not decode to exactly 32 bytes gives an empty key.
    return chave.size() == 32 ? chave : QByteArray();
}
