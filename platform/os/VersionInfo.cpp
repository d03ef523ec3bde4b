/*
 * Answers version queries from build-time constants instead of reading them out of a file.
 * VersionValue first checks that the path is the running program and then maps the key, with some
 * keys sharing one value.
 */
#include "VersionInfo.h"

#include "ProgramFolder.h"
#include "VersionValues.h"

#include <QFileInfo>

namespace os
{

QString FileVersion()
{
    return QStringLiteral(OFFICE_FILE_VERSION);
}

QString ModuleCode()
{
    return QStringLiteral(OFFICE_MODULE_CODE);
}

static bool IsRunningProgram(const QString &filePath)
{
    if (filePath.trimmed().isEmpty())
        return false;
    // Canonical paths resolve symbolic links and relative parts, so any route to the executable
    // matches. The result is empty for a file that does not exist, which must not count as a
    // match.
    const QString wanted = QFileInfo(filePath).canonicalFilePath();
    return !wanted.isEmpty() && wanted == QFileInfo(ProgramFile()).canonicalFilePath();
}

QString VersionValue(const QString &key, const QString &filePath)
{
    if (!IsRunningProgram(filePath))
        return {};
    if (key == QLatin1String("FileVersion") || key == QLatin1String("ProductVersion"))
        return FileVersion();
    if (key == QLatin1String("COD"))
        return ModuleCode();
    if (key == QLatin1String("ProductName") || key == QLatin1String("FileDescription"))
        return QStringLiteral(OFFICE_PRODUCT_NAME);
    if (key == QLatin1String("InternalName") || key == QLatin1String("OriginalFilename"))
        return QFileInfo(ProgramFile()).fileName();
    return {};
}

} // namespace os
