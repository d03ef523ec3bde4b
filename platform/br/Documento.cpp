/*
 * Checks CPF and CNPJ numbers: strips the mask, tests length and characters, then recomputes both
 * check digits from weighted sums modulo 11. Each sum covers all characters before its check
 * digit, so the second includes the first, which has already been compared by then.
 */
#include "Documento.h"

namespace br
{

QString SemMascara(const QString &texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u'.' && c != u'-' && c != u'/' && !c.isSpace())
            limpo.append(c);
    return limpo;
}

namespace
{

// r < 2 gives 0, otherwise 11 - r.
int Modulo11(int soma)
{
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Needed because a CPF such as 111.111.111-11 satisfies both sums.
bool TodosIguais(const QString &s)
{
    for (const QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

bool SoDigitos(const QString &s)
{
    // Compares with ASCII digits, as isDigit would also take digits of other scripts, which the
    // subtraction of '0' would misread.
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool ValidarCPF(const QString &cpf)
{
    const QString d = SemMascara(cpf);
    if (d.size() != 11 || !SoDigitos(d) || TodosIguais(d))
        return false;
    for (int dv = 9; dv <= 10; ++dv) {
        int soma = 0;
        // Weights run from dv + 1 down to 2. For 111.444.777-35 the first sum is 162, remainder 8,
        // digit 3; the second is 204, remainder 6, digit 5.
        for (int i = 0; i < dv; ++i)
            soma += (d[i].unicode() - u'0') * (dv + 1 - i);
        if (Modulo11(soma) != d[dv].unicode() - u'0')
            return false;
    }
    return true;
}

bool ValidarCNPJ(const QString &cnpj)
{
    QString d = SemMascara(cnpj);
    // Only ASCII may be upper-cased: the dotless i would turn into a letter I.
    for (const QChar c : d)
        if (c.unicode() > 0x7f)
            return false;
    d = d.toUpper();
    if (d.size() != 14 || TodosIguais(d) || !SoDigitos(d.right(2)))
        return false;
    for (int i = 0; i < 12; ++i) {
        const QChar c = d[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    static const int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int dv = 12; dv <= 13; ++dv) {
        int soma = 0;
        // The first digit's weights are the second's without their leading 6.
        const int *p = pesos + (dv == 12 ? 1 : 0);
        // A letter weighs in by its code less that of '0': 'A' counts as 17 and 'Z' as 42.
        for (int i = 0; i < dv; ++i)
            soma += (d[i].unicode() - u'0') * p[i];
        if (Modulo11(soma) != d[dv].unicode() - u'0')
            return false;
    }
    return true;
}

} // namespace br
