/*
 * Hashes a file with MD5 and turns an open or read failure into an exception with a Portuguese
 * text.
 */
#include "FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <stdexcept>

namespace os
{

QString FileMd5(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, f.errorString()).toStdString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device to its end piece by piece, so the file is never held whole in memory.
    if (!hash.addData(&f))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(path).toStdString());
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

} // namespace os
