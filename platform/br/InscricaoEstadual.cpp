/*
 * Validates state registration numbers by a rule picked from the state code. ValidarIE normalises
 * the state, strips the mask, refuses non-digits and all-zero numbers, and hands the rest to the
 * state's function or to the common nine-digit rule. Those rules recompute the check digits from
 * weighted sums and compare them with the ones typed. The digit helpers index without a bounds
 * check, so a rule must settle the length before it reads a digit.
 */
#include "InscricaoEstadual.h"

#include "Documento.h"

#include <algorithm>
#include <initializer_list>

namespace br
{

namespace
{

// Needs `pos` between 1 and the text's size and a digit at that place.
int Dig(const QString &s, int pos) // pos is 1-based
{
    return s[pos - 1].unicode() - u'0';
}

// Weighted sum of the digits starting at position `inicio` (1-based).
int Soma(const QString &s, std::initializer_list<int> pesos, int inicio = 1)
{
    // The number of weights decides how many digits are read: five weights from position 4 cover
    // digits 4 to 8.
    int soma = 0, pos = inicio;
    for (const int p : pesos)
        soma += Dig(s, pos++) * p;
    return soma;
}

// Weights n, n-1, ..., 2 over the first n-1 digits.
int SomaDecrescente(const QString &s, int n)
{
    // `n` is the position of the check digit, which stays out of the sum: n = 9 takes digits 1 to
    // 8 with weights 9 to 2.
    int soma = 0;
    for (int i = 1; i < n; ++i)
        soma += Dig(s, i) * (n + 1 - i);
    return soma;
}

int M11(int soma)
{
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 - r, and 10 or 11 lose ten (so 11 gives 1).
int M11Menos10(int soma)
{
    // Differs from M11 only at remainder 0: a sum of 22 gives 1 here and 0 there, while 23 gives 0
    // in both.
    const int d = 11 - soma % 11;
    return d >= 10 ? d - 10 : d;
}

// (10 x S) mod 11, 10 written as 0.
int M11x10(int soma)
{
    // Since 10 is -1 modulo 11, this yields the same digit as M11: a sum of 25 leaves 3, and 250
    // mod 11 is 8.
    const int r = soma * 10 % 11;
    return r == 10 ? 0 : r;
}

int M10(int soma)
{
    const int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
}

bool SoDigitos(const QString &s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // Empty must fail, as this is where ValidarIE refuses a blank or mask-only text before any
    // rule indexes it.
    return !s.isEmpty();
}

// Nine digits, weights 9..2, M11: the common rule of several states.
bool Simples9(const QString &d)
{
    return d.size() == 9 && M11(SomaDecrescente(d, 9)) == Dig(d, 9);
}

// AC and DF: thirteen digits, two check digits, DV2's sum includes DV1.
bool DoisDigitos13(const QString &d, std::initializer_list<const char *> prefixos)
{
    if (d.size() != 13 ||
        std::none_of(prefixos.begin(), prefixos.end(), [&d](const char *p) { return d.startsWith(QLatin1String(p)); }))
        return false;
    // Eleven weights cover the digits before the first check digit; the twelve below take it in as
    // typed, which is sound because it must equal dv1 anyway.
    const int dv1 = M11(Soma(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int dv2 = M11(Soma(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == Dig(d, 12) && dv2 == Dig(d, 13);
}

bool AL(const QString &d)
{
    return d.size() == 9 && d.startsWith(QLatin1String("24")) && M11x10(SomaDecrescente(d, 9)) == Dig(d, 9);
}

bool AP(const QString &d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("03")))
        return false;
    // The first eight digits, read as a number, choose the offset `p` and the digit `dd` that
    // stands in for 11. For 030123459 the number is 3012345, so p is 5; the sum 74 plus 5 leaves
    // 2, and 11 - 2 gives the final 9.
    const int n = d.left(8).toInt();
    int p = 0, dd = 0;
    if (n <= 3017000) {
        p = 5;
    } else if (n <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dv = 11 - (p + SomaDecrescente(d, 9)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dd;
    return dv == Dig(d, 9);
}

// The second-to-last digit is computed after the last, over the base
// followed by the last; the modulus is chosen by the first digit (8 digits)
// or the second (9 digits).
bool BA(const QString &d)
{
    if (d.size() != 8 && d.size() != 9)
        return false;
    // Six or seven base digits, followed by the two check digits.
    const int n = d.size() - 2;
    const int seletor = Dig(d, d.size() == 8 ? 1 : 2);
    const bool mod11 = seletor == 6 || seletor == 7 || seletor == 9;
    auto calc = [mod11](int soma) { return mod11 ? M11(soma) : M10(soma); };
    int soma2 = 0;
    for (int i = 1; i <= n; ++i)
        soma2 += Dig(d, i) * (n + 2 - i);
    // For 12345663 the selector is 1, so modulus 10 applies: the sum 77 gives the last digit 3.
    // The next sum, 98 plus 3 x 2, is 104 and gives 6, the digit before it.
    const int dv2 = calc(soma2);
    int soma1 = 0;
    for (int i = 1; i <= n; ++i)
        soma1 += Dig(d, i) * (n + 3 - i);
    soma1 += dv2 * 2;
    const int dv1 = calc(soma1);
    return dv1 == Dig(d, n + 1) && dv2 == Dig(d, n + 2);
}

bool GO(const QString &d)
{
    if (d.size() != 9)
        return false;
    const int pre = d.left(2).toInt();
    if (pre != 10 && pre != 11 && (pre < 20 || pre > 29))
        return false;
    const int r = SomaDecrescente(d, 9) % 11;
    const int dv = Dig(d, 9);
    // Remainder 1 would give 10, which no single digit can hold, so it is settled apart from the
    // formula at the end.
    if (r == 1) {
        // Older rules gave 1 for a range of early registrations; both readings
        // are in use there.
        const int n = d.left(8).toInt();
        if ((n >= 10103105 && n <= 10119997) || n == 11094402)
            return dv == 0 || dv == 1;
        return dv == 0;
    }
    return dv == (r == 0 ? 0 : 11 - r);
}

bool MT(QString d)
{
    if (d.size() > 11)
        return false;
    // Leading zeros left out in typing are put back. They add nothing to the sum but move each
    // digit to the position its weight expects.
    d = d.rightJustified(11, u'0');
    return M11(Soma(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dig(d, 11);
}

bool MG(const QString &d)
{
    if (d.size() != 13)
        return false;
    // A zero goes in after the third digit, making twelve digits for the alternating weights 1 and
    // 2.
    const QString comZero = d.left(3) + u'0' + d.mid(3, 8);
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const int prod = (comZero[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 2);
        // Adds the digits of the product, not the product: a 7 doubled is 14 and counts as 5.
        soma += prod / 10 + prod % 10;
    }
    const int dv1 = (10 - soma % 10) % 10;
    // Works on the number as typed, without the inserted zero, and includes the first check digit.
    const int dv2 = M11(Soma(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == Dig(d, 12) && dv2 == Dig(d, 13);
}

bool PR(const QString &d)
{
    // Eight base digits, then two check digits; the second sum includes the first check digit.
    return d.size() == 10 && M11(Soma(d, {3, 2, 7, 6, 5, 4, 3, 2})) == Dig(d, 9) &&
           M11(Soma(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == Dig(d, 10);
}

bool PE(const QString &d)
{
    // Digit 8 checks the seven before it, and digit 9 checks the eight before it, digit 8
    // included.
    if (d.size() == 9)
        return M11(SomaDecrescente(d, 8)) == Dig(d, 8) && M11(SomaDecrescente(d, 9)) == Dig(d, 9);
    if (d.size() == 14)
        return M11Menos10(Soma(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == Dig(d, 14);
    return false;
}

bool RN(const QString &d)
{
    if ((d.size() != 9 && d.size() != 10) || !d.startsWith(QLatin1String("20")))
        return false;
    // The length serves as the check digit's position, so weights start at 9 for nine digits and
    // at 10 for ten.
    return M11x10(SomaDecrescente(d, d.size())) == Dig(d, d.size());
}

bool RO(const QString &d)
{
    // In the nine-digit form only digits 4 to 8 enter the sum; the first three are not checked.
    if (d.size() == 9)
        return M11Menos10(Soma(d, {6, 5, 4, 3, 2}, 4)) == Dig(d, 9);
    if (d.size() == 14)
        return M11Menos10(Soma(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dig(d, 14);
    return false;
}

bool RR(const QString &d)
{
    // The remainder of 9 is itself the check digit, so a number ending in 9 never passes.
    return d.size() == 9 && d.startsWith(QLatin1String("24")) && Soma(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == Dig(d, 9);
}

// The digit is the units of the remainder itself.
int MSP(int soma)
{
    // A remainder of 10 becomes 0: a sum of 43 gives 0.
    return soma % 11 % 10;
}

bool SP(const QString &d)
{
    if (d.size() != 12)
        return false;
    // The check digits sit at positions 9 and 12. The second sum spans digits 1 to 11, so it alone
    // covers digits 10 and 11.
    return MSP(Soma(d, {1, 3, 4, 5, 6, 7, 8, 10})) == Dig(d, 9) &&
           MSP(Soma(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == Dig(d, 12);
}

// Rural producer: "P" and twelve digits, one check digit (the ninth digit)
// over the eight digits after the letter; the last three are not checked.
bool SPRural(const QString &d)
{
    return d.size() == 12 && MSP(Soma(d, {1, 3, 4, 5, 6, 7, 8, 10})) == Dig(d, 9);
}

bool TO(const QString &d)
{
    if (d.size() == 9)
        return Simples9(d);
    if (d.size() != 11)
        return false;
    const QString tipo = d.mid(2, 2);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03") &&
        tipo != QLatin1String("99"))
        return false;
    // Digits 3 and 4 are tested above but stay out of the sum: 29010227836 is checked as
    // 290227836.
    return Simples9(d.left(2) + d.mid(4));
}

bool ComPrefixo9(const QString &d, std::initializer_list<const char *> prefixos)
{
    for (const char *p : prefixos)
        if (d.startsWith(QLatin1String(p)))
            return Simples9(d);
    return false;
}

// A code listed here without a branch of its own in ValidarIE falls to the common nine-digit rule.
const char *const kUFs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RN", "RS", "RJ", "RO", "RR", "SC", "SP", "SE", "TO"};

} // namespace

bool UFValida(const QString &uf)
{
    const QString u = uf.trimmed().toUpper();
    for (const char *s : kUFs)
        if (u == QLatin1String(s))
            return true;
    return false;
}

bool ValidarIE(const QString &ie, const QString &uf)
{
    const QString u = uf.trimmed().toUpper();
    if (!UFValida(u))
        return false;
    // Comes after the state test, so an unknown state is refused even with this word, and before
    // the digit test, which its letters would fail.
    if (ie.trimmed().compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return true;
    QString d = SemMascara(ie);
    // The letter is noted and removed before the digit test, which would refuse it; a small p is
    // taken too.
    const bool rural = u == QLatin1String("SP") && d.startsWith(u'P', Qt::CaseInsensitive);
    if (rural)
        d.remove(0, 1);
    if (!SoDigitos(d))
        return false;
    // Zeros pass several of the rules' arithmetic but are no registration.
    if (d.count(u'0') == d.size())
        return false;
    if (rural)
        return SPRural(d);

    if (u == QLatin1String("AC"))
        return DoisDigitos13(d, {"01"});
    if (u == QLatin1String("AL"))
        return AL(d);
    if (u == QLatin1String("AP"))
        return AP(d);
    if (u == QLatin1String("BA"))
        return BA(d);
    if (u == QLatin1String("DF"))
        return DoisDigitos13(d, {"07", "08"}); // 08 since the 07 range ran out (2020)
    if (u == QLatin1String("GO"))
        return GO(d);
    if (u == QLatin1String("MA"))
        return ComPrefixo9(d, {"12"});
    if (u == QLatin1String("MT"))
        return MT(d);
    if (u == QLatin1String("MS"))
        return ComPrefixo9(d, {"28"});
    if (u == QLatin1String("MG"))
        return MG(d);
    if (u == QLatin1String("PA"))
        return ComPrefixo9(d, {"15", "75"});
    if (u == QLatin1String("PR"))
        return PR(d);
    if (u == QLatin1String("PE"))
        return PE(d);
    if (u == QLatin1String("RN"))
        return RN(d);
    // Nine weights, 2 and then 9 down to 2, cover each digit before the tenth.
    if (u == QLatin1String("RS"))
        return d.size() == 10 && M11(Soma(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == Dig(d, 10);
    if (u == QLatin1String("RJ"))
        return d.size() == 8 && M11(Soma(d, {2, 7, 6, 5, 4, 3, 2})) == Dig(d, 8);
    if (u == QLatin1String("RO"))
        return RO(d);
    if (u == QLatin1String("RR"))
        return RR(d);
    if (u == QLatin1String("SP"))
        return SP(d);
    if (u == QLatin1String("TO"))
        return TO(d);
    // AM, CE, ES, PB, PI, SC, SE: nine digits, weights 9..2, M11.
    return Simples9(d);
}

} // namespace br
