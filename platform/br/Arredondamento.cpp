#include "Arredondamento.h"

#include <QLocale>
#include <QString>
#include <cmath>

namespace br
{

namespace
{

qint64 Pot10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds the magnitude `m` (an integer with `descartar` dropped digits at its
// end) and answers the kept part.
quint64 Arredonda(quint64 m, int descartar, bool restoAlem)
{
    if (descartar <= 0)
        return m;
    const quint64 div = quint64(Pot10(descartar));
    const quint64 mantido = m / div;
    const quint64 resto = m % div;
    const quint64 meio = div / 2; // a 5 followed by zeros
    bool sobe;
    if (resto != meio || restoAlem)
        sobe = resto > meio || (resto == meio && restoAlem);
    else
        sobe = mantido % 2 == 1;
    return mantido + (sobe ? 1 : 0);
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
    const quint64 m = negativo ? quint64(0) - quint64(valor) : quint64(valor);
    const quint64 r = Arredonda(m, descartar, false) * quint64(Pot10(descartar));
    return negativo ? -qint64(r) : qint64(r);
}

qint64 ArredondarABNTParaEscala4(double valor, int casas)
{
    if (!std::isfinite(valor))
        return 0;
    casas = qBound(0, casas, 4);
    const bool negativo = valor < 0;
    const double a = std::fabs(valor);
    // Decimals that leave 15 significant digits: what the double really means.
    const int inteiros = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    const int decimais = qMax(0, 15 - inteiros);
    const QString texto = QLocale::c().toString(a, 'f', decimais);
    const int ponto = texto.indexOf(u'.');
    const QString inteira = ponto < 0 ? texto : texto.left(ponto);
    const QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);

    // Kept digits plus one dropped digit, and whether anything non-zero lies beyond.
    const QString frac = fracao.leftJustified(casas + 1, u'0');
    const quint64 m = (inteira + frac.left(casas + 1)).toULongLong();
    bool alem = false;
    for (int i = casas + 1; i < frac.size(); ++i)
        if (frac[i] != u'0')
            alem = true;
    const quint64 r = Arredonda(m, 1, alem) * quint64(Pot10(4 - casas));
    return negativo ? -qint64(r) : qint64(r);
}

double ArredondarABNTReal(double valor, int casas)
{
    return double(ArredondarABNTParaEscala4(valor, casas)) / 10000.0;
}

} // namespace br
