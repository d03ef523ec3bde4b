// The program folder: the executable's folder, where the configuration
// files, "empresa.ini", "Log", "Backup" and "Imagens" live.
#pragma once

#include <QString>

namespace os
{

// The folder with a trailing '/'.
QString ProgramFolder();
// Replaces the folder for the rest of the run (tests); empty restores the executable's.
void SetProgramFolder(const QString &folder);
// The executable's full path.
QString ProgramFile();

} // namespace os
