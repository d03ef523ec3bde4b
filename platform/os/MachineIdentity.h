// The workstation's identity: the serial number of the first physical disk,
// else the system's machine id. Never empty.
#pragma once

#include <QString>
#include <QStringList>

namespace os
{

// Where the identity is read from; tests point these at a fixture tree.
struct IdentitySources {
    QString SysBlock = QStringLiteral("/sys/block");     // one folder per block device
    QString UdevData = QStringLiteral("/run/udev/data"); // udev's "b<major>:<minor>" files
    QStringList MachineIdFiles = {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
};

// The serial of physical disk number `drive` (0 the first, in name order;
// loop, RAM, device-mapper and removable devices are not physical disks),
// with blanks and control characters removed at both ends; empty when unknown.
QString DiskSerial(int drive, const IdentitySources &sources = {});

// The first disk's serial, else the first readable machine id, else the host
// name, else a fixed text: never empty. Upper case, without blanks.
QString MachineIdentity(const IdentitySources &sources = {});

} // namespace os
