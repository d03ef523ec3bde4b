#include "Currency.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{

// a / b rounded half to even, b > 0 or b < 0.
qint64 DivRoundEven(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) {
        r = -r;
        const __int128 twice = r * 2;
        if (twice > b || (twice == b && (q % 2) != 0))
            --q;
    } else {
        const __int128 twice = r * 2;
        if (twice > b || (twice == b && (q % 2) != 0))
            ++q;
    }
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        throw std::overflow_error("Currency overflow");
    return qint64(q);
}

} // namespace

Currency Currency::FromDouble(double value)
{
    // 2^63 ten-thousandths: beyond it llround has no answer, so refuse rather than wrap.
    const double raw = value * Scale;
    if (!std::isfinite(raw) || raw >= 9223372036854775808.0 || raw < -9223372036854775808.0)
        throw std::overflow_error("Currency overflow");
    return FromRaw(qint64(std::llround(raw)));
}

std::optional<Currency> Currency::Parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    const QString body = text.mid(i).trimmed();
    if (body.isEmpty())
        return std::nullopt;
    const int lastDot = body.lastIndexOf(QLatin1Char('.'));
    const int lastComma = body.lastIndexOf(QLatin1Char(','));
    QChar decimal;
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar sep = lastDot >= 0 ? QLatin1Char('.') : QLatin1Char(',');
        const int pos = std::max(lastDot, lastComma);
        // "1.234.567" groups thousands; "1,5" and "1.25" are decimals.
        const bool repeated = body.count(sep) > 1;
        decimal = (repeated && body.size() - pos - 1 == 3) ? QChar() : sep;
        if (repeated && !decimal.isNull())
            return std::nullopt;
    }
    __int128 units = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    bool inFrac = false, any = false;
    for (QChar c : body) {
        if (!decimal.isNull() && c == decimal) {
            if (inFrac)
                return std::nullopt;
            inFrac = true;
            continue;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (inFrac)
                return std::nullopt;
            continue; // thousands separator
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        any = true;
        const int d = c.unicode() - '0';
        if (!inFrac) {
            units = units * 10 + d;
            if (units > std::numeric_limits<qint64>::max() / Scale)
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!any)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    qint64 raw = qint64(units) * Scale + frac;
    if (roundDigit >= 5)
        ++raw;
    return FromRaw(negative ? -raw : raw);
}

Currency Currency::FromString(const QString &text)
{
    const auto c = Parse(text);
    if (!c)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid currency value").arg(text).toStdString());
    return *c;
}

QString Currency::ToString(int decimals, QChar decimalMark) const
{
    decimals = std::clamp(decimals, 0, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Round half away from zero to the shown decimals.
    qint64 a = m_raw < 0 ? -m_raw : m_raw;
    a = (a + div / 2) / div;
    qint64 pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    QString s = QString::number(a / pow);
    if (decimals > 0)
        s += decimalMark + QStringLiteral("%1").arg(a % pow, decimals, 10, QLatin1Char('0'));
    if (m_raw < 0 && a != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Currency::ToSql() const
{
    QString s = ToString(4, QLatin1Char('.'));
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

QString Currency::ToDisplay(int decimals) const
{
    // Written from the right into a buffer: grids show thousands of amounts.
    decimals = std::clamp(decimals, 0, 4);
    quint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Round half away from zero to the shown decimals.
    quint64 a = m_raw < 0 ? 0 - quint64(m_raw) : quint64(m_raw);
    a = (a + div / 2) / div;
    const bool negative = m_raw < 0 && a != 0;
    char buffer[40];
    int p = int(sizeof buffer);
    for (int i = 0; i < decimals; ++i, a /= 10)
        buffer[--p] = char('0' + a % 10);
    if (decimals > 0)
        buffer[--p] = ',';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            buffer[--p] = '.';
        buffer[--p] = char('0' + a % 10);
        a /= 10;
        ++digits;
    } while (a > 0);
    if (negative)
        buffer[--p] = '-';
    return QString::fromLatin1(buffer + p, qsizetype(sizeof buffer) - p);
}

Currency Currency::operator*(Currency o) const
{
    return FromRaw(DivRoundEven(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0)
        throw std::domain_error("Division by zero");
    return FromRaw(DivRoundEven(__int128(m_raw) * Scale, o.m_raw));
}
