/*
 * Converts dates, fixed-point money and choice texts to and from strings, and moves the keyboard
 * focus. The date helpers share one pattern formatter, and those that produce SQL literals wrap
 * its result in quotes. Money is rounded and split in integer arithmetic, except in exponent
 * format, which goes through a double. Names, separators and the currency symbol come from the
 * default locale. The helpers keep no state between calls.
 */
#include "uHelpers.h"

#include <QLocale>
#include <QScrollArea>
#include <QWidget>
#include <stdexcept>

// Dates ----------------------------------------------------------------------

static int RunLength(const QString &pattern, qsizetype i)
{
    // Case is ignored, so "Dd" is one run of two. The index must lie inside the pattern; the
    // result is then at least 1, which keeps the caller's loop advancing.
    const QChar c = pattern.at(i).toLower();
    qsizetype j = i;
    while (j < pattern.size() && pattern.at(j).toLower() == c)
        ++j;
    return int(j - i);
}

QString FormatarDataHora(const QDateTime &aValor, const QString &aFormato)
{
    const QLocale locale;
    const QDate d = aValor.date();
    const QTime t = aValor.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    // In "hh:mm dd/mm" the first mm is the minute and the second the month: the colon leaves the
    // flag set, while the next letter other than h clears it.
    bool afterHour = false; // an "m" right after an hour is the minute
    for (qsizetype i = 0; i < aFormato.size();) {
        const QChar c = aFormato.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = aFormato.indexOf(c, i + 1);
            // Without a closing quote the rest of the pattern is taken as literal text, and the
            // index moves past the end.
            const qsizetype stop = end < 0 ? aFormato.size() : end;
            out += aFormato.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = RunLength(aFormato, i);
        if (lc == QLatin1Char('y')) {
            out += n <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lc == QLatin1Char('d')) {
            out += n == 1   ? QString::number(d.day())
                   : n == 2 ? two(d.day())
                   : n == 3 ? locale.dayName(d.dayOfWeek(), QLocale::ShortFormat)
                            : locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('m') && afterHour && n <= 2) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == QLatin1Char('m')) {
            out += n == 1   ? QString::number(d.month())
                   : n == 2 ? two(d.month())
                   : n == 3 ? locale.monthName(d.month(), QLocale::ShortFormat)
                            : locale.monthName(d.month(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : two(t.second());
        } else if (lc == QLatin1Char('z')) {
            // 7 milliseconds gives "007" for zzz and "7" for z or zz.
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
        } else {
            out += aFormato.mid(i, n);
        }
        if (lc == QLatin1Char('h'))
            afterHour = true;
        else if (lc.isLetter())
            afterHour = false;
        i += n;
    }
    return out;
}

static QString SqlQuoted(const QString &text)
{
    // Apostrophes inside the text are doubled, so that one coming from the pattern's literal text
    // does not end the SQL literal early.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString TDataHoraHelper::DataToStr(const QDateTime &aValor, const QString &aFormato)
{
    // With the time set to midnight, a pattern that asks for hours still prints zeros.
    return SqlQuoted(FormatarDataHora(QDateTime(aValor.date(), QTime(0, 0)), aFormato));
}

QString TDataHoraHelper::ToStr(const QDateTime &aValor, const QString &aFormato)
{
    return SqlQuoted(FormatarDataHora(aValor, aFormato));
}

bool TDataHoraHelper::EhZero(const QDateTime &aValor)
{
    return !aValor.isValid() || aValor == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString TDataHoraHelper::ToStrOuVazio(const QDateTime &aValor, const QString &aFormato)
{
    return EhZero(aValor) ? QString() : FormatarDataHora(aValor, aFormato);
}

QDate TDataHoraHelper::SomenteData(const QDateTime &aValor)
{
    return aValor.date();
}

// Money ----------------------------------------------------------------------

static QString Grouped(QString digits, const QString &separator)
{
    // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234.567,
    // then 1.234.567. The text must hold digits only, without a sign.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, separator);
    return digits;
}

QString TMoedaHelper::ToStr(qint64 aValor4, TFloatFormat aFormato, int aDigitos)
{
    const QLocale locale;
    if (aFormato == ffExponent)
        return locale.toString(double(aValor4) / 10000.0, 'E', std::max(aDigitos, 0));
    const bool negative = aValor4 < 0;
    // Adding 1 before negating avoids overflow for the lowest qint64, whose positive counterpart
    // does not fit in the signed type.
    quint64 abs = negative ? quint64(-(aValor4 + 1)) + 1 : quint64(aValor4);
    int digits = std::clamp(aDigitos, 0, 4);
    if (aFormato == ffGeneral)
        digits = 4;
    // Half away from zero at the asked decimals.
    quint64 unit = 1;
    for (int i = digits; i < 4; ++i)
        unit *= 10;
    // With two decimals the unit is 100: 12345 (1.2345) gives 123 and 12350 gives 124. The split
    // below then yields 1 and 23, or 1 and 24.
    abs = (abs + unit / 2) / unit; // now in 10^-digits
    quint64 scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    QString whole = QString::number(abs / scale);
    // Padding keeps the zeros after the point: a remainder of 5 with two decimals is "05", not
    // "5".
    QString frac = digits > 0 ? QStringLiteral("%1").arg(abs % scale, digits, 10, QLatin1Char('0')) : QString();
    // The general format ignores the requested decimals: 15000 prints as 1.5 and 20000 as 2, with
    // no decimal point. Other formats asked for more than four decimals are filled up with zeros.
    if (aFormato == ffGeneral)
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    else if (aDigitos > 4)
        frac += QString(aDigitos - 4, QLatin1Char('0'));
    if (aFormato == ffNumber || aFormato == ffCurrency)
        whole = Grouped(whole, locale.groupSeparator());
    QString text = frac.isEmpty() ? whole : whole + locale.decimalPoint() + frac;
    if (aFormato == ffCurrency)
        text = locale.currencySymbol() + QLatin1Char(' ') + text;
    // Tested after rounding, so -40 (-0.0040) at two decimals prints as zero without a minus sign.
    const bool zero = abs == 0;
    return negative && !zero ? QLatin1Char('-') + text : text;
}

// Texts ----------------------------------------------------------------------

QVariant TTextoHelper::GetCodigo(const QString &aTexto)
{
    const qsizetype close = aTexto.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QVariant(-1);
    // A missing "[" gives start 0, so "12] Nome" yields "12" just as "[12] Nome" does. Empty
    // brackets, or a "]" that comes before the first "[", yield an empty text.
    const qsizetype start = aTexto.indexOf(QLatin1Char('[')) + 1;
    return QVariant(close > start ? aTexto.mid(start, close - start) : QString());
}

int TTextoHelper::ToInteger(const QString &aTexto)
{
    bool ok = false;
    // Empty text and numbers beyond the int range fail here too, not just letters.
    const int v = aTexto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido.").arg(aTexto).toStdString());
    return v;
}

// Controls -------------------------------------------------------------------

QWidget *TControleHelper::GetPai(const QWidget *aControle)
{
    return aControle ? aControle->parentWidget() : nullptr;
}

bool TControleHelper::PodeFocar(const QWidget *aControle)
{
    if (!aControle)
        return true;
    // The recursion climbs to the topmost parent, where the null case ends it with true; one
    // hidden or disabled ancestor is enough to refuse the focus.
    return PodeFocar(aControle->parentWidget()) && !aControle->isHidden() && aControle->isEnabled();
}

void TControleHelper::SetFocusSeguro(QWidget *aControle)
{
    // Null needs its own test because PodeFocar answers true for it.
    if (!aControle || !PodeFocar(aControle))
        return;
    aControle->setFocus(Qt::OtherFocusReason);
    // A field refused by a message is the one the operator must see.
    for (QWidget *p = aControle->parentWidget(); p; p = p->parentWidget())
        if (auto *rolagem = qobject_cast<QScrollArea *>(p))
            rolagem->ensureWidgetVisible(aControle);
}
