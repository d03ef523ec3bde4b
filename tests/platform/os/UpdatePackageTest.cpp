/*
 * Checks that update packages are written and unpacked faithfully and that damaged ones are
 * refused. Valid packages come from the library's own writer; damaged ones are assembled byte by
 * byte, compressed and written raw. Unpacking drops the folders in each name, reports progress per
 * file and returns the number of files. Errors arrive as exceptions, with different messages for a
 * corrupt package and for one that cannot be read.
 */
#include "UpdatePackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

// Lengths and counts in the package are little-endian whatever the machine, so the bytes are laid
// out explicitly.
QByteArray Int32(qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    return QByteArray(b, 4);
}

// A missing file reads the same as an empty one, so tests that must tell them apart also check
// existence.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(UpdatePackage, UnpacksUnderTheLastNameComponent)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("alvo");
    QDir().mkpath(target);
    // Longer than its replacement "novo", so an overwrite without truncation would leave a visible
    // tail.
    WriteRaw(target + "/Leiame.txt", "old content that is longer");

    const QByteArray big(2 * 1024 * 1024 + 17, 'b'); // crosses the copy block size
    const QString package = dir.filePath("pacote.zip");
    os::WritePackage(
        package,
        {{"bin/Programa", "exe"}, {"docs\\Leiame.txt", "novo"}, {"vazio.dat", QByteArray()}, {"Atualização.txt", big}});

    // Progress counts from 1, with the total beside it, and is reported for the empty file as
    // well.
    QList<QPair<int, int>> steps;
    EXPECT_EQ(os::UnpackPackage(package, target, [&](int i, int n) { steps << qMakePair(i, n); }), 4);
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(ReadAll(target + "/Programa"), "exe");
    EXPECT_EQ(ReadAll(target + "/Leiame.txt"), "novo"); // replaced, not appended
    EXPECT_TRUE(QFile::exists(target + "/vazio.dat"));
    EXPECT_EQ(QFileInfo(target + "/vazio.dat").size(), 0);
    EXPECT_EQ(ReadAll(target + "/Atualização.txt"), big);
    EXPECT_FALSE(QDir(target + "/bin").exists());
    EXPECT_FALSE(QDir(target + "/docs").exists());

    // A package with no files is valid and unpacks to zero; the progress callback may be omitted.
    os::WritePackage(package, {});
    EXPECT_EQ(os::UnpackPackage(package, target), 0);
}

TEST(UpdatePackage, RefusesDamagedPackagesAndWritesNothing)
{
    // One sound record: name length 4, the name, data size 2, the data and a closing zero byte.
    // Most cases break one of these parts; "count larger than the files" announces three records
    // and supplies only this one.
    const QByteArray good = Int32(4) + "a.tx" + Int32(2) + "ok" + '\0';
    const struct {
        const char *what;
        QByteArray stream; // compressed bytes of the package file
    } cases[] = {
        {"name length past the end", os::ZlibCompress(Int32(1) + Int32(1 << 30) + "a.txt")},
        {"negative name length", os::ZlibCompress(Int32(1) + Int32(-5) + "a.txt")},
        {"negative data size", os::ZlibCompress(Int32(1) + Int32(5) + "a.txt" + Int32(-1) + '\0')},
        {"data size past the end", os::ZlibCompress(Int32(1) + Int32(5) + "a.txt" + Int32(100000) + "short" + '\0')},
        {"count larger than the files", os::ZlibCompress(Int32(3) + good)},
        {"name that is a parent folder", os::ZlibCompress(Int32(1) + Int32(6) + "bin/.." + Int32(2) + "ok" + '\0')},
        {"name with only a folder", os::ZlibCompress(Int32(1) + Int32(4) + "bin/" + Int32(2) + "ok" + '\0')},
        {"count cut short", os::ZlibCompress(QByteArray("\x01\x00", 2))},
        {"not a zlib stream", QByteArray("PK\x03\x04 this is some other archive")},
        {"compressed data cut short", os::ZlibCompress(Int32(1) + good + QByteArray(5000, 'z')).left(20)},
        {"empty file", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a file written by one cannot affect the emptiness check
        // of another.
        QTemporaryDir dir;
        const QString package = dir.filePath("pacote.zip");
        WriteRaw(package, c.stream);
        const QString target = dir.filePath("alvo");
        QDir().mkpath(target);
        try {
            os::UnpackPackage(package, target);
            ADD_FAILURE() << "a damaged package was accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("está corrompido")) << e.what();
        }
        // This also covers packages whose first record is sound, so the whole package must be
        // checked before the first file is written.
        EXPECT_TRUE(QDir(target).isEmpty()) << "nothing is written from a damaged package";
    }
}

TEST(UpdatePackage, FlippedByteFailsTheChecksum)
{
    QTemporaryDir dir;
    QByteArray stream = os::ZlibCompress(os::PackagePayload({{"a.txt", QByteArray(300, 'q') + "tail"}}));
    // A zlib stream ends with its four-byte checksum, so the second byte from the end belongs to
    // it. The data itself stays intact, and XOR with a nonzero value is certain to change the
    // byte.
    stream[stream.size() - 2] = char(stream[stream.size() - 2] ^ 0x5A); // inside the Adler-32
    WriteRaw(dir.filePath("p"), stream);
    EXPECT_THROW(os::UnpackPackage(dir.filePath("p"), dir.path()), std::runtime_error);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.txt")));
}

TEST(UpdatePackage, MissingPackageIsAReadError)
{
    QTemporaryDir dir;
    try {
        os::UnpackPackage(dir.filePath("nenhum.zip"), dir.path());
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        // The message must name the package, so the operator can tell which file was not found.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("nenhum.zip"));
    }
}
