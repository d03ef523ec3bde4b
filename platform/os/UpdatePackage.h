// The program-update package: one zlib stream (RFC 1950) holding a file count
// and, per file, name length, UTF-8 name, data size, data and one separator
// byte; integers are signed 32-bit little-endian.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace os
{

struct PackageFile {
    QString Name;
    QByteArray Data;
};

// The uncompressed layout of the files (before the zlib stream).
QByteArray PackagePayload(const QList<PackageFile> &files);
// A zlib stream of the bytes.
QByteArray ZlibCompress(const QByteArray &bytes);
// Writes a package file; throws std::runtime_error when it cannot be written.
void WritePackage(const QString &path, const QList<PackageFile> &files);

// Unpacks every file into the folder under the last component of its stored
// name, replacing files of the same name. The whole package is checked
// before anything is written: a damaged or inconsistent package throws
// std::runtime_error with a message for the operator and writes nothing.
// `progress(i, n)` runs before file i (1-based) of n. Returns the file count.
int UnpackPackage(const QString &packagePath, const QString &targetFolder,
                  const std::function<void(int, int)> &progress = {});

} // namespace os
