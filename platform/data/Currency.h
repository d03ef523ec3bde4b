// Money as a fixed-point number: a 64-bit count of ten-thousandths, so sums of
// amounts are exact (four decimal places, as every amount of the system).
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <optional>

class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : m_raw(qint64(units) * Scale) {}
    constexpr Currency(qint64 units) : m_raw(units * Scale) {}
    // The nearest amount (halves away from zero); a value past the 64-bit
    // range (about 9.2 * 10^14) or not finite throws std::overflow_error.
    static Currency FromDouble(double value);
    static constexpr Currency FromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // The one reader of amounts: "1.500" is 1500, "1.500,5" 1500,50,
    // "R$ -1.234,56" and " 7 " as they read; a point is a decimal mark only
    // where it cannot group thousands. A text that cannot be read one way for
    // sure gives nothing. With maxDecimals >= 0 the text is one typed into a
    // column of that many decimals and is read as LerValorDigitado reads it
    // (a lone point before more than two digits, "1.5000", gives nothing); a
    // value with more decimals than the column's (trailing zeros aside) gives
    // nothing too, so that it is never stored rounded. With -1 it is one of
    // the program's own texts ("1500.2500" from the server, "0.00005"): every
    // digit behind a lone point counts, those past the fourth decimal rounded
    // half away from zero.
    static std::optional<Currency> Parse(const QString &text, int maxDecimals = -1);
    // Like Parse; an unreadable text throws std::invalid_argument.
    static Currency FromString(const QString &text);

    constexpr qint64 Raw() const { return m_raw; }
    double ToDouble() const { return double(m_raw) / Scale; }
    // Whole units, truncated toward zero.
    constexpr qint64 Trunc() const { return m_raw / Scale; }

    // Fixed decimals with the given mark and no thousands grouping:
    // ToString(2, ',') of 1234.5 gives "1234,50". decimals 0..4.
    QString ToString(int decimals = 2, QChar decimalMark = QLatin1Char(',')) const;
    // The SQL literal form: point, trailing zeros dropped ("12.5", "3", "-0.0001").
    QString ToSql() const;
    // Brazilian display with grouping: "1.234,50".
    QString ToDisplay(int decimals = 2) const;

    constexpr Currency operator-() const { return FromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return FromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return FromRaw(m_raw - o.m_raw); }
    // Products and quotients keep four decimals, the fifth rounded half to even
    // (the same as the original's currency arithmetic).
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const; // division by zero throws std::domain_error
    constexpr Currency operator*(qint64 n) const { return FromRaw(m_raw * n); }
    Currency &operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Currency &operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    Currency &operator*=(Currency o) { return *this = *this * o; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_raw <=> b.m_raw; }

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)

// The one reading of a number an operator typed, as Brazilians type it: ","
// is the decimal mark and "." groups thousands, in groups of three ("1.500"
// is 1500; "1.234.567,8"); a sign, "R$" and blanks around are allowed. A
// lone point followed by one or two digits ("12.5", "1500.25") can only be a
// decimal mark and is read as one. Anything else - "1,234.56", "0.500",
// "1.5000", "12.34.5", "1e3", "1 500" - cannot be read one way for sure and
// gives nothing. The result is the number in plain form: "-1500.5", "0.001".
std::optional<QString> LerValorDigitado(const QString &text);

// What an operator is told when an amount typed for `campo` cannot be read.
QString MensagemValorDigitado(const QString &campo);
