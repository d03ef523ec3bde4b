// Version information of the program file. The values are fixed at build
// time (CMake cache: OFFICE_FILE_VERSION, OFFICE_MODULE_CODE); only the
// running program carries them, any other file has none.
#pragma once

#include <QString>

namespace os
{

// The value of a key ("FileVersion", "ProductVersion", "COD", "ProductName",
// "InternalName", "OriginalFilename") for the file; empty when the file is not
// the running program, the key is unknown or anything fails.
QString VersionValue(const QString &key, const QString &filePath);

// The running program's values.
QString FileVersion();
QString ModuleCode();

} // namespace os
