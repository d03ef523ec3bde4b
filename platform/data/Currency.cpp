#include "Currency.h"

#include <QList>
#include <QStringView>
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

namespace
{

// typed: the text is one an operator typed, where a lone point is a decimal
// mark only before one or two digits ("12.5", "2345.67"): "1.5000" may mean
// 1,5 or 15.000, so no reading of it is sure. The program's own texts (the
// server's "1.5000", a sum with six decimals) keep every digit behind it.
std::optional<QString> LerTexto(const QString &input, bool typed)
{
    QString text = input.trimmed();
    QString sign;
    const auto takeSign = [&] {
        if (sign.isEmpty() && (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))) {
            if (text[0] == QLatin1Char('-'))
                sign = QStringLiteral("-");
            else
                sign = QStringLiteral("+");
            text = text.mid(1).trimmed();
        }
    };
    takeSign();
    if (text.startsWith(QLatin1String("R$"), Qt::CaseInsensitive)) {
        text = text.mid(2).trimmed();
        takeSign();
    }
    const auto digits = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    // Thousands in groups of three after a first group of one to three
    // digits that does not begin with 0 ("0.500" is no grouping).
    const auto grouped = [&](QStringView s) {
        const QList<QStringView> groups = s.split(QLatin1Char('.'));
        if (groups.size() < 2 || groups[0].isEmpty() || groups[0].size() > 3 || groups[0][0] == QLatin1Char('0'))
            return false;
        for (qsizetype i = 0; i < groups.size(); ++i)
            if (!digits(groups[i]) || (i > 0 && groups[i].size() != 3))
                return false;
        return true;
    };
    QString whole, fraction;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QStringView left = QStringView(text).left(comma), right = QStringView(text).mid(comma + 1);
        if (right.isEmpty() || !digits(right) || !(digits(left) || grouped(left)))
            return std::nullopt;
        whole = left.toString().remove(QLatin1Char('.'));
        fraction = right.toString();
    } else if (digits(text)) {
        whole = text;
    } else if (grouped(text)) {
        whole = text.remove(QLatin1Char('.'));
    } else {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        const QStringView left = QStringView(text).left(dot), right = QStringView(text).mid(dot + 1);
        if (dot < 0 || right.isEmpty() || right.size() == 3 || (typed && right.size() > 2) || !digits(left) ||
            !digits(right))
            return std::nullopt;
        whole = left.toString();
        fraction = right.toString();
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString plain = (sign == QLatin1String("-") ? sign : QString()) + whole;
    if (!fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    return plain;
}

} // namespace

std::optional<QString> LerValorDigitado(const QString &input)
{
    return LerTexto(input, true);
}

QString MensagemValorDigitado(const QString &campo)
{
    return QStringLiteral("O valor de \"%1\" não pôde ser lido. Digite-o como 1.500,00 (ponto separa os milhares, "
                          "vírgula os centavos).")
        .arg(campo);
}

std::optional<Currency> Currency::Parse(const QString &input, int maxDecimals)
{
    const std::optional<QString> plain = LerTexto(input, maxDecimals >= 0);
    if (!plain)
        return std::nullopt;
    const QString &text = *plain;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QStringView whole = QStringView(text).mid(negative ? 1 : 0), fraction;
    if (dot >= 0) {
        whole = QStringView(text).mid(negative ? 1 : 0, dot - (negative ? 1 : 0));
        fraction = QStringView(text).mid(dot + 1);
    }
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (maxDecimals >= 0 && fraction.size() > std::min(maxDecimals, 4))
        return std::nullopt;
    __int128 units = 0;
    for (QChar c : whole) {
        units = units * 10 + (c.unicode() - '0');
        if (units > std::numeric_limits<qint64>::max() / Scale)
            return std::nullopt;
    }
    qint64 frac = 0;
    for (int i = 0; i < 4; ++i)
        frac = frac * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);
    qint64 raw = qint64(units) * Scale + frac;
    if (fraction.size() > 4 && fraction[4].unicode() >= '5')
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

namespace
{

// Code that handles a field's value generically (a QVariant turned into text
// to compare it, or into a number) would otherwise read every amount as ""
// or 0, so that any two amounts look alike: the text is the stored form.
const bool ConvertersRegistered = [] {
    QMetaType::registerConverter<Currency, QString>(&Currency::ToSql);
    QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);
    return true;
}();

} // namespace
