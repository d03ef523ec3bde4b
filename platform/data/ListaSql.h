// Keys written into a statement as the list of an IN (...): whole numbers
// only, so nothing typed by anyone reaches the statement's text this way.
#pragma once

#include <QString>
#include <QStringList>
#include <concepts>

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

} // namespace data
