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
    // Reads "1234.5", "1234,5", "1.234,56", "1,234.56", "-3", " 7 ": the last
    // '.' or ',' is the decimal mark when more than one kind appears; a lone
    // separator is decimal unless it is followed by exactly three digits and
    // repeated. Digits past the fourth decimal are rounded half away from zero.
    static std::optional<Currency> Parse(const QString &text);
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
