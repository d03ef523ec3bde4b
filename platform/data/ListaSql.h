// Keys written into a statement as the list of an IN (...): whole numbers
// only, so nothing typed by anyone reaches the statement's text this way.
#pragma once

#include <QString>
#include <QStringList>
#include <concepts>
#include <vector>

namespace data
{

// "3,7,12" for {3, 7, 12}; the empty text for no keys.
template <class Lista>
requires std::integral<typename Lista::value_type> QString ListaNumeros(const Lista &aNumeros)
{
    QStringList t;
    t.reserve(qsizetype(aNumeros.size()));
    for (const auto n : aNumeros)
        t.append(QString::number(n));
    return t.join(QLatin1Char(','));
}

// Sorted, distinct keys as conditions on a column, for reading many rows by
// their keys without one look-up each: keys no further apart than aFolga
// join one "BETWEEN" (the rows between them are read too, and the caller
// drops them), and each condition holds at most aMaxFaixas runs. No keys:
// no condition.
template <std::integral T>
QStringList FaixasNumeros(const QString &aColuna, const std::vector<T> &aChaves, T aFolga, int aMaxFaixas = 2000)
{
    QStringList condicoes, faixas;
    for (size_t i = 0; i < aChaves.size();) {
        size_t j = i;
        while (j + 1 < aChaves.size() && aChaves[j + 1] - aChaves[j] <= aFolga)
            ++j;
        faixas.append(i == j ? QStringLiteral("%1 = %2").arg(aColuna).arg(aChaves[i])
                             : QStringLiteral("%1 BETWEEN %2 AND %3").arg(aColuna).arg(aChaves[i]).arg(aChaves[j]));
        if (faixas.size() == aMaxFaixas || j + 1 == aChaves.size()) {
            condicoes.append(QLatin1Char('(') + faixas.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
            faixas.clear();
        }
        i = j + 1;
    }
    return condicoes;
}

} // namespace data
