// The amounts an operator types into a money edit, key by key, with what is
// meant: the value stored (as the server writes a column of two decimals),
// or the text refused with the message of the one reader of typed amounts.
// Every money edit of the forms is tried with the same table.
#pragma once

#include <QString>
#include <vector>

namespace valoresdigitados
{

struct Caso {
    QString Teclas;
    QString Gravado; // empty: refused
};

inline const std::vector<Caso> &Casos()
{
    static const std::vector<Caso> casos = {
        {QStringLiteral("2345.67"), QStringLiteral("2345.67")},
        {QStringLiteral("12.5"), QStringLiteral("12.50")},
        {QStringLiteral("1.500"), QStringLiteral("1500.00")},
        {QStringLiteral("2345,67"), QStringLiteral("2345.67")},
        {QStringLiteral("1.500,50"), QStringLiteral("1500.50")},
        {QStringLiteral("123.456,7"), QStringLiteral("123456.70")},
        // Four digits behind the point: neither thousands nor centavos.
        {QStringLiteral("1.5000"), {}},
        {QStringLiteral("0.500"), {}},
        {QStringLiteral("2345.678"), {}},
    };
    return casos;
}

// The start of the reader's message for the edit captioned `rotulo`.
inline QString Recusa(const QString &rotulo)
{
    return QStringLiteral("O valor de \"%1\" não pôde ser lido. Digite-o como 1.500,00").arg(rotulo);
}

} // namespace valoresdigitados
