/*
 * Checks how a workstation gets its identity, using an imitation of the system's disk folders in a
 * temporary directory. The sources passed to each call point there, so results do not depend on
 * the real hardware, except for the last check. The order tried is the disk's own serial, then the
 * udev record, then the machine-id file.
 */
#include "MachineIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A small /sys/block and udev tree.
struct FakeSystem {
    QTemporaryDir root;
    os::IdentitySources sources;

    FakeSystem()
    {
        sources.SysBlock = root.filePath("block");
        sources.UdevData = root.filePath("udev");
        sources.MachineIdFiles = {root.filePath("machine-id")};
        QDir().mkpath(sources.SysBlock);
        QDir().mkpath(sources.UdevData);
    }
    // Returns void because gtest's fatal assertions can only be used in such functions.
    void Write(const QString &relative, const QByteArray &content)
    {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void Disk(const QString &name, const QByteArray &serial = {}, const QByteArray &removable = "0\n")
    {
        QDir().mkpath(sources.SysBlock + "/" + name + "/device");
        Write("block/" + name + "/removable", removable);
        // A null serial writes no file at all, which is how a disk without one is represented.
        if (!serial.isNull())
            Write("block/" + name + "/device/serial", serial);
    }
};

} // namespace

TEST(MachineIdentity, FirstPhysicalDiskSerialWithoutBlanks)
{
    FakeSystem sys;
    QDir().mkpath(sys.sources.SysBlock + "/loop0"); // virtual devices have no "device"
    // This one has a device folder, a serial and a non-removable mark, so only its name can rule
    // it out.
    sys.Disk("zram0", "ZRAMSERIAL");
    sys.Disk("sda", " \tWD-WX41 A7 \n");
    sys.Disk("sdb", "SECOND");
    sys.Disk("sdc", "USBSTICK", "1\n");
    sys.Write("machine-id", "abc123\n");

    // DiskSerial trims the ends and keeps the inner blank; MachineIdentity removes that too,
    // giving WD-WX41A7.
    EXPECT_EQ(os::DiskSerial(0, sys.sources), "WD-WX41 A7");
    EXPECT_EQ(os::DiskSerial(1, sys.sources), "SECOND");
    EXPECT_EQ(os::DiskSerial(2, sys.sources), ""); // removable media are not physical disks
    EXPECT_EQ(os::MachineIdentity(sys.sources), "WD-WX41A7");
}

TEST(MachineIdentity, SerialFromUdevWhenSysfsHasNone)
{
    FakeSystem sys;
    sys.Disk("nvme0n1");
    sys.Write("block/nvme0n1/dev", "259:0\n");
    // The udev file is named after the device number, b plus 259:0. The short serial wins over the
    // longer ID_SERIAL listed before it, and comes back in capitals.
    sys.Write("udev/b259:0", "S:disk/by-id/x\nE:ID_SERIAL=Samsung_SSD_S4EVNX0\nE:ID_SERIAL_SHORT=s4evnx0\n");
    EXPECT_EQ(os::MachineIdentity(sys.sources), "S4EVNX0");
}

TEST(MachineIdentity, FallsBackToMachineIdAndIsNeverEmpty)
{
    FakeSystem sys;
    sys.Disk("vda"); // a virtual disk without a serial
    sys.Write("machine-id", "3d1219c7c4c5404a\n");
    EXPECT_EQ(os::MachineIdentity(sys.sources), "3D1219C7C4C5404A");

    // With no serial and no file left, the result must still not be empty.
    QFile::remove(sys.root.filePath("machine-id"));
    EXPECT_FALSE(os::MachineIdentity(sys.sources).isEmpty());
    EXPECT_FALSE(os::MachineIdentity().isEmpty()); // this machine
}
