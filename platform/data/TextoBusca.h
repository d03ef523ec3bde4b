// Columns declared utf8 (three bytes) hold only the Basic Multilingual Plane:
// compared with a text that has a character beyond it (an emoji), the server
// fails with "Illegal mix of collations" instead of finding nothing. Searches
// of operator text over such columns go through here (the look-up list, whose
// caller's columns may be of either kind, once the server refused the text as
// typed).
#pragma once

#include <QString>

namespace data
{

// The text with each character beyond the plane as U+FFFF, a non-character
// that no stored text holds: the search then finds nothing, as it should.
inline QString TextoDeBusca(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (!c.isSurrogate()) {
            r += c;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        r += QChar(0xFFFF);
    }
    return r;
}

} // namespace data
