#include "Arredondamento.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace br
{

namespace
{

using Int128 = __int128;

// 10^n for n up to 38.
Int128 Pot10(int n)
{
    Int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds the magnitude `m` (an integer with `descartar` dropped digits at its
// end) and answers the kept part.
Int128 Arredonda(Int128 m, int descartar, bool restoAlem)
{
    if (descartar <= 0)
        return m;
    const Int128 div = Pot10(descartar);
    const Int128 mantido = m / div;
    const Int128 resto = m % div;
    const Int128 meio = div / 2; // a 5 followed by zeros
    bool sobe;
    if (resto != meio || restoAlem)
        sobe = resto > meio || (resto == meio && restoAlem);
    else
        sobe = mantido % 2 == 1;
    return mantido + (sobe ? 1 : 0);
}

qint64 Caber(Int128 magnitude, bool negativo)
{
    if (magnitude > Int128(std::numeric_limits<qint64>::max()))
        throw std::overflow_error("Valor fora do limite do arredondamento.");
    return negativo ? -qint64(magnitude) : qint64(magnitude);
}

// The decimal that a double stands for. Below 10^10, its first 15
// significant digits (2.675, held as 2.67499999..., reads 2.675); beyond,
// those would drop the digit that rounds money's fourth decimal, so the
// shortest decimal that reads back as the same double.
QString DecimalDoReal(double a)
{
    const int inteiros = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    if (15 - inteiros > 4)
        return QLocale::c().toString(a, 'f', 15 - inteiros);
    return QLocale::c().toString(a, 'f', QLocale::FloatingPointShortest);
}

} // namespace

qint64 ArredondarABNT(qint64 valor, int escala, int casas)
{
    if (casas < 0)
        casas = 0;
    if (casas >= escala)
        return valor;
    const int descartar = escala - casas;
    const bool negativo = valor < 0;
    const Int128 m = negativo ? -Int128(valor) : Int128(valor);
    // Past 38 dropped digits every 64-bit value is under half a unit: zero.
    if (descartar > 38)
        return 0;
    return Caber(Arredonda(m, descartar, false) * Pot10(descartar), negativo);
}

qint64 ArredondarABNTParaEscala4(double valor, int casas)
{
    if (!std::isfinite(valor))
        throw std::overflow_error("Valor fora do limite do arredondamento.");
    casas = qBound(0, casas, 4);
    const bool negativo = valor < 0;
    const double a = std::fabs(valor);
    // Nothing past 10^15 fits four decimals in 64 bits; this also keeps the
    // digits below within the 128-bit arithmetic.
    if (a >= 1e15)
        throw std::overflow_error("Valor fora do limite do arredondamento.");
    const QString texto = DecimalDoReal(a);
    const int ponto = int(texto.indexOf(u'.'));
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    const QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);

    // Kept digits plus one dropped digit, and whether anything non-zero lies beyond.
    const QString frac = fracao.leftJustified(casas + 1, u'0');
    Int128 m = 0;
    for (const QChar c : inteira + frac.left(casas + 1))
        m = m * 10 + (c.unicode() - u'0');
    bool alem = false;
    for (int i = casas + 1; i < frac.size(); ++i)
        if (frac[i] != u'0')
            alem = true;
    return Caber(Arredonda(m, 1, alem) * Pot10(4 - casas), negativo);
}

double ArredondarABNTReal(double valor, int casas)
{
    return double(ArredondarABNTParaEscala4(valor, casas)) / 10000.0;
}

} // namespace br
