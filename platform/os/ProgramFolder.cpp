/*
 * Gives out the program folder, with a process-wide override that wins while it is not empty.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace os
{

static QString &OverrideFolder()
{
    static QString folder;
    return folder;
}

static QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString ProgramFile()
{
    return QCoreApplication::applicationFilePath();
}

QString ProgramFolder()
{
    if (!OverrideFolder().isEmpty())
        return OverrideFolder();
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return WithSlash(dir);
}

void SetProgramFolder(const QString &folder)
{
    // cleanPath strips trailing slashes and WithSlash puts one back, so "/tmp/a" and "/tmp/a//"
    // are both stored as "/tmp/a/".
    OverrideFolder() = folder.isEmpty() ? QString() : WithSlash(QDir::cleanPath(folder));
}

} // namespace os
