// Turns the port names the operator chooses ("COM1", "LPT1", "USB", a printer
// share, a network address, "RAW:" + a queue) into a way to the printer. Local
// names go through the workstation's own table (the local configuration file);
// a path is never taken from the name itself, so a name typed into the shared
// database cannot open an arbitrary file.
#pragma once

#include "Porta.h"

#include <QMap>
#include <QString>
#include <functional>

namespace dev
{

struct MapaPortas {
    // Port name (any letter case) -> "/dev/..." device, "RAW:queue" or "host:port".
    QMap<QString, QString> Entradas;
    // The program that submits raw queue jobs.
    QString ProgramaLp = QStringLiteral("lp");

    // The table's value for the name, else the usual Linux device of a local
    // name (COMn /dev/ttyS(n-1), LPTn /dev/lp(n-1), USB /dev/usb/lp0); empty when none.
    QString Dispositivo(const QString &nome) const;
};

// Opens nothing yet: builds the port for the name. Throws ErroPorta for an
// empty name, a path, a share missing from the table or a malformed address.
std::unique_ptr<Porta> CriarPorta(const QString &nome, const MapaPortas &mapa, const ParametrosSerial &serial);

// "host", "host:port" or "TCP:host:port" (port 9100 by default): true and the
// parts when the text is a network address.
bool LerEnderecoRede(const QString &texto, QString &host, quint16 &porta);

// Tests replace how ports are made (a recording port); null restores CriarPorta.
using FabricaPortas = std::function<std::unique_ptr<Porta>(const QString &nome, const ParametrosSerial &serial)>;
void DefinirFabricaPortas(FabricaPortas fabrica);
// The installed factory, or CriarPorta with the given table.
std::unique_ptr<Porta> AbrirPortaPeloNome(const QString &nome, const MapaPortas &mapa, const ParametrosSerial &serial);

} // namespace dev
