/*
 * Translates an edit mask into a QLineEdit input mask, and reads from the displayed text the value
 * to store. TraduzirMascara splits the mask with Campos and rewrites it character by character;
 * ValorDaMascara walks the result from Posicoes beside the text. Both directions rest on
 * EspecialNoQt: a command character missing from its list would go out unescaped and be read back
 * as a literal.
 */
#include "EditMask.h"

#include <QList>

namespace
{

// Characters that a Qt mask reads as commands and must escape as literals.
bool EspecialNoQt(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

// Splits "mask;save;blank" at the separators that are not escaped.
QStringList Campos(const QString &m)
{
    QStringList r;
    QString atual;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            // The backslash stays with its character, because TraduzirMascara still has to see the
            // escape.
            atual += c;
            atual += m.at(++i);
        } else if (c == QLatin1Char(';') && r.size() < 2) {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    r << atual;
    return r;
}

// One position of a Qt mask: a literal or an input slot.
struct Posicao {
    bool Literal;
    QChar Char;
};

QList<Posicao> Posicoes(const QString &qtMask)
{
    QList<Posicao> r;
    // The blank character follows the last semicolon; one escaped inside the mask stands earlier,
    // so the search runs from the end.
    const int fim = int(qtMask.lastIndexOf(QLatin1Char(';')));
    const QString m = fim >= 0 ? qtMask.left(fim) : qtMask;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        if (c == QLatin1Char('\\') && i + 1 < m.size())
            r.append({true, m.at(++i)});
        else if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!'))
            continue;
        else
            r.append({!EspecialNoQt(c), c});
    }
    return r;
}

} // namespace

// For example, 00\.000\-999;0;_ gives the input mask 99.999-000;_ with SaveLiterals false and the
// blank "_".
TMascaraQt TraduzirMascara(const QString &mascara)
{
    TMascaraQt r;
    const QStringList campos = Campos(mascara);
    const QString m = campos.value(0);
    if (m.isEmpty())
        return r;
    if (campos.size() > 1 && !campos.at(1).isEmpty())
        r.SaveLiterals = campos.at(1) != QLatin1String("0");
    if (campos.size() > 2 && !campos.at(2).isEmpty())
        r.Blank = campos.at(2).at(0);

    QString q;
    auto literal = [&q](QChar c) {
        if (EspecialNoQt(c))
            q += QLatin1Char('\\');
        q += c;
    };
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < m.size())
                literal(m.at(++i));
            break;
        case '!':
            break; // where blanks go: Qt has no such switch
        case '>':
            q += QLatin1Char('>');
            break;
        case '<':
            // The two brackets together end case conversion, which Qt writes as "!". Both are
            // consumed, or the second would switch to upper case.
            if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
                q += QLatin1Char('!');
                ++i;
            } else {
                q += QLatin1Char('<');
            }
            break;
        // Qt uses A for a letter, N for a letter or digit and X for any character, the small forms
        // being optional, so the mask's own A cannot pass unchanged.
        case 'L':
            q += QLatin1Char('A');
            break;
        case 'l':
            q += QLatin1Char('a');
            break;
        case 'A':
            q += QLatin1Char('N');
            break;
        case 'a':
            q += QLatin1Char('n');
            break;
        case 'C':
            q += QLatin1Char('X');
            break;
        case 'c':
            q += QLatin1Char('x');
            break;
        // The notations cross here: 0 demands a digit, which Qt writes as 9, and 9 allows one,
        // which Qt writes as 0.
        case '0':
            q += QLatin1Char('9');
            break;
        case '9':
            q += QLatin1Char('0');
            break;
        case '#':
            q += QLatin1Char('#');
            break;
        case '_':
            q += QLatin1Char(' ');
            break;
        default:
            literal(c);
            break;
        }
    }
    r.InputMask = q + QLatin1Char(';') + r.Blank;
    return r;
}

QString ValorDaMascara(const TMascaraQt &mascara, const QString &textoExibido)
{
    if (mascara.IsEmpty())
        return textoExibido;
    const QList<Posicao> pos = Posicoes(mascara.InputMask);
    QString r;
    for (int i = 0; i < textoExibido.size(); ++i) {
        const QChar c = textoExibido.at(i);
        // With the mask above, "12.345-67_" gives 1234567, or 12.345-67 when literals are stored.
        // Text past the mask's end counts as typed.
        const bool literal = i < pos.size() && pos.at(i).Literal;
        if (literal) {
            if (mascara.SaveLiterals)
                r += c;
        } else if (c != mascara.Blank) {
            r += c;
        }
    }
    return mascara.SaveLiterals ? r : r.trimmed();
}
