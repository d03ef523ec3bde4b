/*
 * Checks three helpers about files and the running program: the MD5 of a file, the version values
 * a program carries, and the folder it works from. The digest test writes its own files, while the
 * other two compare against what Qt reports for the test executable. The folder override is state
 * shared by the whole process, so its test has to clear it before ending.
 */
#include "FileDigest.h"
#include "ProgramFolder.h"
#include "VersionInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileDigest, Md5OfKnownContents)
{
    QTemporaryDir dir;
    const struct {
        QByteArray content;
        const char *md5;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {QByteArray(3 << 20, 'x'), nullptr}, // several read blocks: checked against Qt's hash of the bytes
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath("f.bin");
        QFile f(path);
        // Each round reuses the same path, so the previous contents must be truncated away.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        const QString expected =
            c.md5 ? QString::fromLatin1(c.md5)
                  : QString::fromLatin1(QCryptographicHash::hash(c.content, QCryptographicHash::Md5).toHex().toUpper());
        EXPECT_EQ(os::FileMd5(path), expected);
    }
    // A missing file throws, so it cannot be confused with the valid digest of an empty one.
    EXPECT_THROW(os::FileMd5(dir.filePath("missing.bin")), std::runtime_error);
}

TEST(VersionInfo, OnlyTheRunningProgramCarriesValues)
{
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_TRUE(
        QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(os::VersionValue("FileVersion", self)).hasMatch());
    EXPECT_EQ(os::VersionValue("COD", self), "LRVT");
    EXPECT_EQ(os::VersionValue("FileVersion", self), os::FileVersion());
    EXPECT_EQ(os::VersionValue("NoSuchKey", self), "");
    // A program without these values, a missing file and an empty path all give an empty text, not
    // an exception.
    EXPECT_EQ(os::VersionValue("FileVersion", "/bin/sh"), "");
    EXPECT_EQ(os::VersionValue("FileVersion", "/no/such/file"), "");
    EXPECT_EQ(os::VersionValue("FileVersion", ""), "");
}

TEST(ProgramFolder, ExecutableFolderUnlessOverridden)
{
    EXPECT_EQ(os::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
    os::SetProgramFolder("/tmp/somewhere");
    EXPECT_EQ(os::ProgramFolder(), "/tmp/somewhere/");
    // An empty folder removes the override; left in place, it would reach later tests in this
    // process.
    os::SetProgramFolder({});
    EXPECT_EQ(os::ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
}
