// The program's cipher for stored secrets (connection values of the local
// configuration, clients' stored passwords, mail and device credentials).
//
// Values are enciphered with XChaCha20-Poly1305 under a key derived from the
// installation's secret, the integer key and the variant, and written as
// "$XC1$" + base64(nonce | cipher text | tag). A value without that mark is
// taken as stored in clear and read unchanged, so files and rows written
// before the cipher was switched on keep working; but a value shaped like an
// enciphered one whose mark was damaged (one character changed, dropped or
// added, then a base64 body) is refused as altered, never read as clear text.
//
// The installation's secret comes, in this order, from DefinirSegredoCripto,
// the environment variable ESCRITORIO_SEGREDO, or the file "escritorio.chave"
// beside the program; without any of them the key rests on the integer key
// alone (itself derived from the module code).
//
// Size: a text of n UTF-8 bytes becomes 5 + 4 * ceil((n + 40) / 3) characters,
// all printable ASCII; an empty text stays empty.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Failures of the cipher; what() holds the UTF-8 message.
class ECripto : public std::runtime_error
{
public:
    explicit ECripto(const QString &mensagem);
    QString Mensagem() const { return QString::fromUtf8(what()); }
};

// The integer key derived from a text (the module code at start-up).
int GerarChaveCripto(const QString &texto);

// Enciphers `texto`. Every character must belong to the variant's alphabet,
// else ECripto "Password Contem o caractere inválido (c)".
QString Criptografar(const QString &texto, int chave, int variante);

// Deciphers a marked value. An unmarked value is read as clear text and its
// characters must belong to the variant's alphabet (same error). A marked
// value that fails authentication (altered, or written under another key or
// secret), or a value with a damaged mark, raises ECripto "Valor
// criptografado inválido ou alterado.".
QString Descriptografar(const QString &texto, int chave, int variante);

// As Descriptografar, but an unmarked value is returned as it is, whatever
// characters it holds.
QString DescriptografarTabela(const QString &texto, int chave, int variante);

// True when the text carries the cipher's mark.
bool EstaCriptografado(const QString &texto);

// The characters a variant accepts: 3 host names (printable ASCII without
// blank), 4 access codes (digits and capital letters), any other the
// printable ASCII and Latin-1 characters.
QString AlfabetoCripto(int variante);

// Deterministic keyed substitution over the variant's alphabet, for codes
// that must come out the same every time (access codes, service requests).
// It hides nothing from a determined reader: never use it for secrets.
// Characters outside the alphabet fail as in Criptografar, or are copied
// unchanged (and not counted as positions) when `copiarAusentes` is set.
QString SubstituirCripto(const QString &texto, int chave, int variante);
QString DesfazerSubstituicaoCripto(const QString &texto, int chave, int variante, bool copiarAusentes = false);

// Sets the installation's secret for this run (an empty value goes back to
// the environment variable and the key file).
void DefinirSegredoCripto(const QByteArray &segredo);
// Forgets the cached secret so that the next use reads it again.
void RecarregarSegredoCripto();
