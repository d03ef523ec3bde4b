/*
 * Derives a text that identifies the machine by trying its sources in order of preference and
 * stopping at the first that gives something. The helpers return an empty string for a missing
 * file or value, and that emptiness is what moves the search on to the next source. The paths come
 * from the caller's IdentitySources, and the sources are read anew at each call.
 */
#include "MachineIdentity.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace os
{

static QString ReadFirstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine());
}

// Blanks and control characters off both ends.
static QString TrimControls(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// The prefixes drop virtual, optical and floppy devices, and a missing "device" entry drops other
// devices with no hardware behind them. A missing "removable" file reads as empty, which differs
// from "1", so that disk still counts.
static bool IsPhysicalDisk(const QDir &block, const QString &name)
{
    static const QStringList virtualPrefixes = {QStringLiteral("loop"), QStringLiteral("ram"), QStringLiteral("zram"),
                                                QStringLiteral("dm-"),  QStringLiteral("md"),  QStringLiteral("nbd"),
                                                QStringLiteral("sr"),   QStringLiteral("fd")};
    for (const QString &p : virtualPrefixes)
        if (name.startsWith(p))
            return false;
    if (!QFileInfo::exists(block.filePath(name + QStringLiteral("/device"))))
        return false;
    return ReadFirstLine(block.filePath(name + QStringLiteral("/removable"))).trimmed() != QLatin1String("1");
}

// devNumber is the kernel's major:minor pair, so "8:0" opens the file "b8:0". The whole file is
// read before choosing, because the short serial wins wherever it stands.
static QString SerialFromUdev(const IdentitySources &sources, const QString &devNumber)
{
    QFile f(QDir(sources.UdevData).filePath(QStringLiteral("b") + devNumber));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString shortSerial, longSerial;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1String("E:ID_SERIAL_SHORT=")))
            shortSerial = line.mid(18);
        else if (line.startsWith(QLatin1String("E:ID_SERIAL=")))
            longSerial = line.mid(12);
    }
    return shortSerial.isEmpty() ? longSerial : shortSerial;
}

QString DiskSerial(int drive, const IdentitySources &sources)
{
    if (drive < 0)
        return {};
    const QDir block(sources.SysBlock);
    QStringList disks;
    for (const QString &name : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name))
        if (IsPhysicalDisk(block, name))
            disks << name;
    if (drive >= disks.size())
        return {};
    const QString dev = disks.at(drive);
    // The udev database is asked only after both of these files prove missing or blank.
    for (const QString &rel : {QStringLiteral("/device/serial"), QStringLiteral("/serial")}) {
        const QString s = TrimControls(ReadFirstLine(block.filePath(dev + rel)));
        if (!s.isEmpty())
            return s;
    }
    const QString number = ReadFirstLine(block.filePath(dev + QStringLiteral("/dev"))).trimmed();
    return number.isEmpty() ? QString() : TrimControls(SerialFromUdev(sources, number));
}

// Blanks inside the text go too, so " ab 12 " becomes "AB12", and a value of blanks alone counts
// as empty.
static QString Normalised(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace() && c.unicode() >= 32)
            out += c.toUpper();
    return out;
}

QString MachineIdentity(const IdentitySources &sources)
{
    QString id = Normalised(DiskSerial(0, sources));
    for (qsizetype i = 0; id.isEmpty() && i < sources.MachineIdFiles.size(); ++i)
        id = Normalised(ReadFirstLine(sources.MachineIdFiles.at(i)));
    if (id.isEmpty())
        id = Normalised(QSysInfo::machineHostName());
    if (id.isEmpty())
        id = QStringLiteral("ESTACAO-SEM-IDENTIFICACAO");
    return id;
}

} // namespace os
