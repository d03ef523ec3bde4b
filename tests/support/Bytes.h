// Byte strings for the device and printer tests: written as hex pairs in
// golden tests, shown readable in failures.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// "1B 40" -> the two bytes.
inline QByteArray Hex(const char *pares)
{
    return QByteArray::fromHex(QByteArray(pares).replace(' ', ""));
}

// Readable bytes in failures: printable ASCII as is, the rest as <hh>.
inline std::string Legivel(const QByteArray &b)
{
    std::string s;
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            s += char(u);
        else
            s += "<" + QByteArray(1, c).toHex().toUpper().toStdString() + ">";
    }
    return s;
}
