// What the program update needs from the rest of the program: the machine's
// identity, the local configuration, the office record, the program's cipher
// and scrambler and its settings. The program wires these at start-up; each
// has a plain default so the engine works on its own.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace data {
class Connection;
}

struct TAmbienteAtualizacao {
    // This workstation's identity (never empty).
    std::function<QString()> SerialMaquina;
    // Date of the last update check in the local configuration, and its setter.
    std::function<QDate()> UltimaChecagem;
    std::function<void(const QDate &)> GravarUltimaChecagem;
    // The office's CNPJ (office record).
    std::function<QString()> CnpjEmpresa;
    // The program's module code and file version.
    std::function<QString()> CodigoModulo;
    std::function<QString()> VersaoPrograma;
    // The run's key of the program's cipher for configuration values.
    std::function<int()> ChaveCripto;
    // The program's table cipher under a key and a variant, the character
    // table whose positions name them in the update exchange, and the scrambler.
    std::function<QString(const QString &, int, int)> Criptografar;
    std::function<QString(const QString &, int, int)> Descriptografar;
    std::function<QString()> TabelaCifra;
    std::function<QString(const QString &)> EmbaralharTexto;
    // Database setting of a group and key, with a default.
    std::function<QVariant(const QString &, const QString &, const QVariant &, data::Connection &)> GetConfig;
    // The publisher's Ed25519 public key (32 bytes); empty refuses every package.
    std::function<QByteArray()> ChavePublica;
    // True when the machine surely has no network; the check is then skipped.
    std::function<bool()> SemInternet;
    // Unpacks an update package into a folder (throws on a broken package).
    std::function<void(const QString &, const QString &)> DescompactarArquivos;
    // Ends the program once the updater has started.
    std::function<void()> EncerrarPrograma;
};

// The hooks in force (defaults filled on first use).
TAmbienteAtualizacao &AmbienteAtualizacao();
// Puts every hook back to its default.
void RestaurarAmbienteAtualizacao();

// The defaults, usable on their own.
QString SerialMaquinaPadrao();
QByteArray ChavePublicaPadrao();
void DescompactarPacote(const QString &arquivo, const QString &pasta);
