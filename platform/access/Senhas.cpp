/*
 * Hashes, checks and generates operator passwords with libsodium, each function first making sure
 * that the library is initialised.
 */
#include "Senhas.h"

#include <sodium.h>
#include <stdexcept>

namespace acesso
{

namespace
{
void IniciarSodium()
{
    static const int ok = sodium_init();
    // sodium_init returns 1 when the library was already initialised, so only negative values are
    // failures.
    if (ok < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}
} // namespace

QString HashSenha(const QString &senha)
{
    IniciarSodium();
    const QByteArray s = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, s.constData(), size_t(s.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Memória insuficiente para proteger a senha.");
    return QString::fromLatin1(hash);
}

bool ConfereSenha(const QString &senha, const QString &hash)
{
    IniciarSodium();
    const QByteArray h = hash.toLatin1();
    // A valid hash is shorter than crypto_pwhash_STRBYTES, which includes the final zero.
    if (!h.startsWith("$argon2id$") || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray s = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), s.constData(), size_t(s.size())) == 0;
}

QString SenhaTemporaria()
{
    IniciarSodium();
    static const char alfabeto[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Leaves out the string's final zero: 56 characters, so indexes run from 0 to 55.
    // randombytes_uniform picks them without modulo bias.
    const uint32_t n = sizeof(alfabeto) - 1;
    QString s;
    for (int i = 0; i < 10; ++i)
        s += QLatin1Char(alfabeto[randombytes_uniform(n)]);
    return s;
}

} // namespace acesso
