/*
 * Formats numbers and dates by Delphi-style masks, with Brazilian separators in the result.
 * FormatarValor picks the route by the type held. Numbers go to Formatar, which splits the mask
 * into sections, asks a callback for the digits rounded to the section's decimals and has Montar
 * join them with the literal text. Masks for dates are translated into Qt's letters by FormatoQt
 * and left to QLocale. In number masks "." marks the decimals and "," asks for grouping, while the
 * output has them the other way round.
 */
#include "Mascara.h"

#include "Currency.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <functional>

namespace rpt
{
namespace
{

// A number already rounded to the decimals a section asks for.
struct Digitos {
    bool Negativo = false;
    QString Inteiro; // without leading zeros ("0" for none)
    QString Fracao;  // exactly the asked decimals
    // Judged after rounding: -0.004 at two decimals is zero, and so loses its sign. An empty
    // fraction counts as zero too.
    bool Zero() const { return Inteiro == QLatin1String("0") && Fracao.count(QLatin1Char('0')) == Fracao.size(); }
};
using Arredondar = std::function<Digitos(int decimals)>;

// The sections of a mask, split at ';' outside quotes.
QStringList Secoes(const QString &mask)
{
    // Quotes stay in the pieces, as Analisar needs them to tell literals from digit places. There
    // is at least one section, even for an empty mask.
    QStringList out;
    QString cur;
    QChar aspas;
    for (QChar c : mask) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// The parts of one section: literal text around the digit area.
struct Secao {
    QString Antes, Depois;
    int MinInteiros = 0, MinDecimais = 0, MaxDecimais = 0;
    bool Milhar = false;
};

// Finds the first and last digit place outside quotes; what lies before and after is literal.
// Example: "R$ "#,##0.00 gives Antes "R$ ", grouping, at least 1 integer digit, and exactly 2
// decimals.
Secao Analisar(const QString &s)
{
    Secao r;
    int primeiro = -1, ultimo = -1;
    QChar aspas;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            aspas = c;
        else if (c == u'0' || c == u'#') {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    }
    auto literal = [](const QString &t) {
        QString out;
        QChar q;
        for (QChar c : t) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'"' || c == u'\'')
                q = c;
            else
                out += c;
        }
        return out;
    };
    // A section without digit places is all text; used for zero it prints just that, because
    // Montar drops the lone "0".
    if (primeiro < 0) {
        r.Antes = literal(s);
        return r;
    }
    r.Antes = literal(s.left(primeiro));
    r.Depois = literal(s.mid(ultimo + 1));
    bool decimal = false;
    for (int i = primeiro; i <= ultimo; ++i) {
        const QChar c = s[i];
        if (c == u'.')
            decimal = true;
        else if (c == u',' && !decimal)
            r.Milhar = true;
        else if (c == u'0')
            decimal ? (++r.MinDecimais, ++r.MaxDecimais) : ++r.MinInteiros;
        else if (c == u'#' && decimal)
            ++r.MaxDecimais;
    }
    return r;
}

QString Agrupar(const QString &digitos)
{
    // A point goes in wherever a multiple of three digits remains: 1234567 becomes 1.234.567.
    QString out;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digitos[i];
    }
    return out;
}

QString Montar(const Secao &s, const Digitos &d)
{
    // A zero integer part shows only if the mask demands digits: 0.5 gives ",50" with "#.00" and
    // "0,50" with "0.00". Padding comes before grouping, so 12 under "0,000" gives "0.012".
    QString inteiro = d.Inteiro == QLatin1String("0") ? QString() : d.Inteiro;
    while (inteiro.size() < s.MinInteiros)
        inteiro.prepend(u'0');
    if (s.Milhar)
        inteiro = Agrupar(inteiro);
    QString fracao = d.Fracao;
    // Optional decimals lose their trailing zeros: 1.5 under "0.0##" arrives as "500" and is cut
    // to "5".
    while (fracao.size() > s.MinDecimais && fracao.endsWith(u'0'))
        fracao.chop(1);
    QString numero = inteiro;
    if (!fracao.isEmpty())
        numero += u',' + fracao;
    return s.Antes + numero + s.Depois;
}

QString Formatar(const QString &mask, const Arredondar &arredondar)
{
    if (mask.isEmpty()) {
        // Without a mask up to four decimals are kept and nothing is grouped: 1234.5 gives
        // "1234,5".
        Digitos d = arredondar(4);
        while (d.Fracao.endsWith(u'0'))
            d.Fracao.chop(1);
        return (d.Negativo && !d.Zero() ? QStringLiteral("-") : QString()) + d.Inteiro +
               (d.Fracao.isEmpty() ? QString() : u',' + d.Fracao);
    }
    const QStringList secoes = Secoes(mask);
    Secao positiva = Analisar(secoes[0]);
    // The first section's rounding decides whether the value is zero. Under "0.00;(0.00);-", 0.004
    // gives "-" and -5 gives "(5,00)". The chosen section rounds again from the original value,
    // not from digits already rounded.
    Digitos d = arredondar(positiva.MaxDecimais);
    if (d.Zero() && secoes.size() > 2 && !secoes[2].isEmpty()) {
        const Secao zero = Analisar(secoes[2]);
        return Montar(zero, arredondar(zero.MaxDecimais));
    }
    if (d.Negativo && !d.Zero()) {
        if (secoes.size() > 1 && !secoes[1].isEmpty()) {
            const Secao negativa = Analisar(secoes[1]);
            return Montar(negativa, arredondar(negativa.MaxDecimais));
        }
        // A section of its own carries the negative sign in its text; only without one is a minus
        // put in front.
        return u'-' + Montar(positiva, d);
    }
    return Montar(positiva, d);
}

Digitos DeTexto(bool negativo, const QString &absoluto)
{
    Digitos d;
    d.Negativo = negativo;
    const qsizetype ponto = absoluto.indexOf(u'.');
    d.Inteiro = ponto < 0 ? absoluto : absoluto.left(ponto);
    d.Fracao = ponto < 0 ? QString() : absoluto.mid(ponto + 1);
    while (d.Inteiro.size() > 1 && d.Inteiro.startsWith(u'0'))
        d.Inteiro.remove(0, 1);
    if (d.Inteiro.isEmpty())
        d.Inteiro = QStringLiteral("0");
    return d;
}

// Delphi's date letters as Qt's: "m" after an hour means minutes, "n" is minutes.
QString FormatoQt(const QString &mask)
{
    // Reads runs of one letter, in either case: "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy HH:mm".
    // Three or more "m" are the month even after an hour.
    QString out;
    bool aposHora = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i].toLower();
        int n = 1;
        while (i + n < mask.size() && mask[i + n].toLower() == c)
            ++n;
        if (c == u'"' || c == u'\'') {
            // An unclosed quote takes the rest of the mask. Apostrophes inside are doubled, as Qt
            // would end the literal at a single one.
            const qsizetype fim = mask.indexOf(mask[i], i + 1);
            const QString texto = mask.mid(i + 1, (fim < 0 ? mask.size() : fim) - i - 1);
            out += u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = fim < 0 ? int(mask.size()) : int(fim) + 1;
            continue;
        }
        if (c == u'd' || c == u'y') {
            out += QString(n, c == u'd' ? u'd' : u'y');
            aposHora = false;
        } else if (c == u'm') {
            out += QString(n, aposHora && n <= 2 ? u'm' : u'M');
            aposHora = false;
        } else if (c == u'h') {
            out += QString(n, u'H');
            aposHora = true;
        } else if (c == u'n') {
            out += QString(n, u'm');
        } else if (c == u's') {
            out += QString(n, u's');
        } else if (c.isLetter()) {
            // Other letters are quoted so that Qt prints them instead of reading them as format
            // letters.
            out += u'\'' + mask.mid(i, n) + u'\'';
        } else {
            // Separators leave aposHora as it is; that lets the "m" in "hh:mm" still see the hour.
            out += mask.mid(i, n);
        }
        i += n;
    }
    return out;
}

} // namespace

QString FormatFloat(const QString &mask, double value)
{
    // The sign travels apart from the digits. QString::number writes a "." in any locale, which
    // DeTexto splits on.
    return Formatar(mask, [value](int decimais) {
        return DeTexto(std::signbit(value), QString::number(std::fabs(value), 'f', decimais));
    });
}

QString FormatCurrency(const QString &mask, qint64 raw, int rawDecimals)
{
    return Formatar(mask, [raw, rawDecimals](int decimais) {
        const bool negativo = raw < 0;
        // Adding 1 before negating avoids the overflow that negating the lowest qint64 would
        // cause.
        quint64 a = negativo ? quint64(-(raw + 1)) + 1 : quint64(raw);
        int casas = rawDecimals;
        if (casas > decimais) {
            // half away from zero, as amounts are rounded everywhere else
            quint64 div = 1;
            for (; casas > decimais; --casas)
                div *= 10;
            // Integer arithmetic keeps amounts exact: raw 12345 with 4 decimals, asked for 2,
            // gives (12345 + 50) / 100 = 123, so "1.23".
            a = (a + div / 2) / div;
        }
        QString s = QString::number(a);
        for (; casas < decimais; ++casas)
            s += u'0';
        // Leaves at least one digit before the point: raw 5 at 4 decimals becomes "00005", then
        // "0.0005".
        while (s.size() <= decimais)
            s.prepend(u'0');
        if (decimais > 0)
            s.insert(s.size() - decimais, u'.');
        return DeTexto(negativo, s);
    });
}

QString FormatDateTime(const QString &mask, const QDateTime &value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, FormatoQt(mask));
}

QString FormatarValor(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int tipo = value.metaType().id();
    if (tipo == qMetaTypeId<Currency>()) {
        const Currency c = value.value<Currency>();
        return FormatCurrency(mask, c.Raw(), 4);
    }
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FormatCurrency(mask, value.toLongLong(), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloat(mask, value.toDouble());
    case QMetaType::QDate:
        return mask.isEmpty() ? value.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                              : FormatDateTime(mask, QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return mask.isEmpty() ? value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                              : FormatDateTime(mask, value.toDateTime());
    case QMetaType::QTime:
        // The date only carries the time into a QDateTime; it is day zero of Delphi's dates.
        return mask.isEmpty() ? value.toTime().toString(QStringLiteral("hh:mm:ss"))
                              : FormatDateTime(mask, QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        // Text and other types ignore the mask.
        return value.toString();
    }
}

} // namespace rpt
