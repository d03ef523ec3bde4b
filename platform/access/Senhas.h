// Operator passwords: stored only as Argon2id hashes, never in the clear.
#pragma once

#include <QString>

namespace acesso
{

// The Argon2id hash of a password in libsodium's self-describing text form.
QString HashSenha(const QString &senha);
// True when the password matches the stored hash; a value that is not a hash
// of ours (empty, or written by another program) never matches.
bool ConfereSenha(const QString &senha, const QString &hash);
// A random temporary password of 10 letters and digits without the look-alikes
// (0/O, 1/l/I), to be mailed and changed at the next log-in.
QString SenhaTemporaria();

} // namespace acesso
