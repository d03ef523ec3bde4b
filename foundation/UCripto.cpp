/*
 * Turns texts into authenticated cipher text and back, and separately shifts characters within a
 * fixed alphabet to make repeatable codes. Only the first scheme uses libsodium and the
 * installation's secret. Criptografar and Decifrar meet in DerivarChave, which mixes the cached
 * hash of the secret with the integer key and the variant, so a value opens only with the same
 * three. The secret and its hash are shared state under gMutex, and setting a new secret clears
 * the hash.
 */
#include "UCripto.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <sodium.h>

#include <array>
#include <optional>

namespace
{

// Written in front of the value and also authenticated with it, so a value sealed under one mark
// does not open under another.
const QByteArray kMarca = QByteArrayLiteral("$XC1$");
constexpr int kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int kChave = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

using Chave32 = std::array<unsigned char, kChave>;

void IniciarSodium()
{
    // The static runs sodium_init once, even with several threads. A negative result is kept, so
    // later calls throw as well.
    static const int ok = sodium_init();
    if (ok < 0)
        throw ECripto(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

// Guards the two variables below. It is not recursive: code holding it must not call SegredoHash.
QMutex gMutex;
std::optional<QByteArray> gSegredoDefinido;
std::optional<Chave32> gSegredo; // the secret, hashed once

// Call with gMutex held, since it reads gSegredoDefinido. An empty result makes SegredoHash use
// its fixed text.
QByteArray LerSegredo()
{
    if (gSegredoDefinido)
        return *gSegredoDefinido;
    const QByteArray env = qgetenv("ESCRITORIO_SEGREDO");
    if (!env.isEmpty())
        return env;
    if (QCoreApplication::instance()) {
        QFile f(QDir(os::ProgramFolder()).filePath(QStringLiteral("escritorio.chave")));
        if (f.open(QIODevice::ReadOnly)) {
            // Trimming keeps a final line break out of the secret; a file of blanks counts as no
            // secret.
            const QByteArray conteudo = f.readAll().trimmed();
            if (!conteudo.isEmpty())
                return conteudo;
        }
    }
    return {};
}

// Hashes the secret on first use and returns a copy, so the caller needs no lock afterwards. The
// fixed text is cached too: a key file added later is seen only once the cache is cleared.
Chave32 SegredoHash()
{
    QMutexLocker trava(&gMutex);
    if (!gSegredo) {
        const QByteArray s = LerSegredo();
        Chave32 h{};
        // Without a secret the key rests on the integer key alone.
        const QByteArray base = s.isEmpty() ? QByteArrayLiteral("escritorio: sem segredo de instalacao") : s;
        crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char *>(base.constData()),
                           size_t(base.size()), nullptr, 0);
        gSegredo = h;
    }
    return *gSegredo;
}

Chave32 DerivarChave(int chave, int variante)
{
    // Must come before SegredoHash, which already calls libsodium.
    IniciarSodium();
    const Chave32 segredo = SegredoHash();
    // The separators keep number pairs apart: key 1 with variant 23 ends in "1|23", key 12 with
    // variant 3 in "12|3".
    const QByteArray info =
        QByteArrayLiteral("escritorio.cripto.v1|") + QByteArray::number(chave) + '|' + QByteArray::number(variante);
    Chave32 k{};
    crypto_generichash(k.data(), k.size(), reinterpret_cast<const unsigned char *>(info.constData()),
                       size_t(info.size()), segredo.data(), segredo.size());
    return k;
}

ECripto CaractereInvalido(const QString &c)
{
    return ECripto(QStringLiteral("Password Contem o caractere inválido (") + c + u')');
}

void ChecarAlfabeto(const QString &texto, const QString &alfabeto)
{
    for (int i = 0; i < texto.size(); ++i)
        if (!alfabeto.contains(texto[i])) {
            // A character beyond the basic plane is shown whole.
            const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
            throw CaractereInvalido(texto.mid(i, par ? 2 : 1));
        }
}

ECripto ValorAlterado()
{
    return ECripto(QStringLiteral("Valor criptografado inválido ou alterado."));
}

// The caller must have checked the mark: its 5 characters are cut off unseen.
QString Decifrar(const QString &texto, int chave, int variante)
{
    const QByteArray corpo = texto.toLatin1().mid(kMarca.size());
    const auto decod = QByteArray::fromBase64Encoding(corpo, QByteArray::AbortOnBase64DecodingErrors);
    const ECripto alterado = ValorAlterado();
    // A 24-byte nonce and a 16-byte tag make 40 bytes the least that can be split; with fewer, the
    // size of claro would be negative.
    if (!decod || decod.decoded.size() < kNonce + kTag)
        throw alterado;
    const QByteArray &dados = decod.decoded;
    const Chave32 k = DerivarChave(chave, variante);
    QByteArray claro(dados.size() - kNonce - kTag, Qt::Uninitialized);
    unsigned long long n = 0;
    const auto *nonce = reinterpret_cast<const unsigned char *>(dados.constData());
    // The tag covers the cipher text and the mark. A wrong key, variant or secret fails here just
    // as altered data does.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(claro.data()), &n, nullptr, nonce + kNonce,
            static_cast<unsigned long long>(dados.size() - kNonce),
            reinterpret_cast<const unsigned char *>(kMarca.constData()), static_cast<unsigned long long>(kMarca.size()),
            nonce, k.data()) != 0)
        throw alterado;
    claro.truncate(int(n));
    return QString::fromUtf8(claro);
}

// Whether two short texts differ by at most one character changed, dropped or added.
bool UmaEdicao(const QByteArray &a, const QByteArray &b)
{
    if (a.size() == b.size()) {
        int diferentes = 0;
        for (int i = 0; i < a.size(); ++i)
            diferentes += a[i] != b[i];
        return diferentes <= 1;
    }
    const QByteArray &longo = a.size() > b.size() ? a : b;
    const QByteArray &curto = a.size() > b.size() ? b : a;
    if (longo.size() != curto.size() + 1)
        return false;
    // Leaves out each character of the longer text in turn: "$XC$" equals "$XC1$" without index 3.
    for (int i = 0; i < longo.size(); ++i)
        if (longo.left(i) + longo.mid(i + 1) == curto)
            return true;
    return false;
}

bool Base64(const QString &s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' ||
              u == u'/' || u == u'='))
            return false;
    }
    return true;
}

// A value whose mark was damaged: the mark with one character changed,
// dropped or added, followed by at least the body of the shortest enciphered
// value. Earlier versions stored short clear values (passwords, host names,
// codes) and never wrote anything of that shape.
bool MarcaDanificada(const QString &texto)
{
    // One byte of text makes 24 + 16 + 1 = 41 bytes, hence 14 groups of three and 56 base64
    // characters.
    constexpr int corpoMinimo = 4 * ((kNonce + kTag + 1 + 2) / 3);
    // The damaged mark may hold 4, 5 or 6 characters, so each split is tried.
    for (int p = int(kMarca.size()) - 1; p <= int(kMarca.size()) + 1; ++p)
        if (texto.size() - p >= corpoMinimo && UmaEdicao(texto.left(p).toLatin1(), kMarca) && Base64(texto.mid(p)))
            return true;
    return false;
}

// Offset of the substitution at a position: depends on the key and the
// position so that repeated characters do not show.
int Deslocamento(int chave, int posicao, int tamanho)
{
    // Clearing the sign bit keeps the offset from going negative with a negative key. Key 100,
    // position 2 and 36 characters give 100 + 2 * 10 + 12 = 132, so offset 24.
    const qint64 c = qint64(chave) & 0x7fffffff;
    const qint64 d = c + qint64(posicao) * (c % 97 + 7) + qint64(posicao) * posicao * 3;
    return int(d % tamanho);
}

} // namespace

// toStdString writes UTF-8, which Mensagem decodes again.
ECripto::ECripto(const QString &mensagem) : std::runtime_error(mensagem.toStdString())
{
}

// The remainder keeps h below 2147483647, so the result fits an int, and 0 becomes 1. Weights
// start at 3: "A" gives 7919 * 131 + 65 * 3 + 17 = 1037601.
int GerarChaveCripto(const QString &texto)
{
    // A character table of our own: each UTF-16 unit weighted by its position.
    quint64 h = 7919;
    int pos = 0;
    for (const QChar c : texto)
        h = (h * 131 + quint64(c.unicode()) * quint64(++pos + 2) + 17) % 2147483647ULL;
    return h == 0 ? 1 : int(h);
}

// The substitution works on indexes into this text, so a change of order or length changes the
// codes it yields.
QString AlfabetoCripto(int variante)
{
    QString a;
    switch (variante) {
    case 3:
        for (char16_t c = 0x21; c <= 0x7e; ++c)
            a.append(QChar(c));
        break;
    case 4:
        a = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        break;
    default:
        for (char16_t c = 0x20; c <= 0x7e; ++c)
            a.append(QChar(c));
        for (char16_t c = 0xa0; c <= 0xff; ++c)
            a.append(QChar(c));
    }
    return a;
}

bool EstaCriptografado(const QString &texto)
{
    return texto.startsWith(QLatin1String(kMarca));
}

QString Criptografar(const QString &texto, int chave, int variante)
{
    ChecarAlfabeto(texto, AlfabetoCripto(variante));
    if (texto.isEmpty())
        return {};
    const Chave32 k = DerivarChave(chave, variante);
    const QByteArray claro = texto.toUtf8();
    QByteArray saida(kNonce + claro.size() + kTag, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(saida.data());
    // A fresh nonce for each call makes equal texts come out different, so stored values cannot be
    // compared to find equal secrets.
    randombytes_buf(nonce, kNonce);
    unsigned long long n = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonce, &n, reinterpret_cast<const unsigned char *>(claro.constData()),
        static_cast<unsigned long long>(claro.size()), reinterpret_cast<const unsigned char *>(kMarca.constData()),
        static_cast<unsigned long long>(kMarca.size()), nullptr, nonce, k.data());
    return QString::fromLatin1(kMarca + saida.toBase64());
}

QString Descriptografar(const QString &texto, int chave, int variante)
{
    // Must precede MarcaDanificada, which also accepts an intact mark, as zero differences count
    // as a match.
    if (EstaCriptografado(texto))
        return Decifrar(texto, chave, variante);
    if (MarcaDanificada(texto))
        throw ValorAlterado();
    ChecarAlfabeto(texto, AlfabetoCripto(variante));
    return texto;
}

QString DescriptografarTabela(const QString &texto, int chave, int variante)
{
    if (EstaCriptografado(texto))
        return Decifrar(texto, chave, variante);
    if (MarcaDanificada(texto))
        throw ValorAlterado();
    return texto;
}

QString SubstituirCripto(const QString &texto, int chave, int variante)
{
    const QString alfabeto = AlfabetoCripto(variante);
    ChecarAlfabeto(texto, alfabeto);
    QString saida(texto.size(), Qt::Uninitialized);
    // The check above guarantees that indexOf finds each character.
    for (int i = 0; i < texto.size(); ++i)
        saida[i] = alfabeto[(alfabeto.indexOf(texto[i]) + Deslocamento(chave, i, alfabeto.size())) % alfabeto.size()];
    return saida;
}

QString DesfazerSubstituicaoCripto(const QString &texto, int chave, int variante, bool copiarAusentes)
{
    const QString alfabeto = AlfabetoCripto(variante);
    const int n = alfabeto.size();
    QString saida;
    saida.reserve(texto.size());
    int pos = 0;
    for (const QChar c : texto) {
        const int i = alfabeto.indexOf(c);
        if (i < 0) {
            if (!copiarAusentes)
                throw CaractereInvalido(QString(c));
            saida.append(c);
            continue;
        }
        // The remainder can be negative, so n is added before the last one. With key 100 and
        // variant 4, "A" (10) became "2" (38 % 36); back, 2 - 28 = -26 gives 10.
        saida.append(alfabeto[(i - Deslocamento(chave, pos++, n) % n + n) % n]);
    }
    return saida;
}

void DefinirSegredoCripto(const QByteArray &segredo)
{
    QMutexLocker trava(&gMutex);
    gSegredoDefinido = segredo.isEmpty() ? std::nullopt : std::optional<QByteArray>(segredo);
    // Without this the old hash would stay in use.
    gSegredo.reset();
}

// A secret set through DefinirSegredoCripto stays in force; only its hash is dropped.
void RecarregarSegredoCripto()
{
    QMutexLocker trava(&gMutex);
    gSegredo.reset();
}
