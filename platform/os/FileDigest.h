// Digest of a file's bytes.
#pragma once

#include <QString>

namespace os
{

// The MD5 of the file as 32 upper-case hexadecimal digits; throws
// std::runtime_error when the file cannot be read.
QString FileMd5(const QString &path);

} // namespace os
