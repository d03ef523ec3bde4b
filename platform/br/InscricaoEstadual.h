// Check digits of the state registration (inscrição estadual) of each of the
// 27 units of the federation, after the rules the state tax authorities
// publish. The rule is always the one of the state given, never guessed from
// the digits.
#pragma once

#include <QString>

namespace br
{

// True when `ie` is a valid registration of state `uf` (two letters, any
// case). Masks are accepted; "ISENTO" (any case) is accepted for every state,
// as recipients without a registration are written that way. An empty text
// is invalid here: whether a blank field is allowed is the caller's choice.
bool ValidarIE(const QString &ie, const QString &uf);

// True for the 27 two-letter codes.
bool UFValida(const QString &uf);

} // namespace br
