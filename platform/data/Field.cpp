/*
 * Converts field values between their forms: incoming values to the column's type (Coerce), stored
 * values to the numbers, dates and texts callers ask for, and the server's text to values and back
 * (FromCanonical and CanonicalText). A Field holds only its definition and origin; the value
 * itself is read and written through the owning dataset. An invalid QVariant stands for NULL,
 * which the typed getters turn into zero, false, day 0 or empty text. Text that Coerce or the
 * number and date getters cannot read raises DataError, while FromCanonical never raises one
 * itself.
 */
#include "Field.h"
#include "DataSet.h"
#include "RowSet.h"
#include "SqlTexto.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace data
{

namespace
{

const QDateTime &ZeroDate()
{
    // The original's empty date: day 0 of its calendar.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

QDate ParseDate(const QString &t)
{
    const QString s = t.trimmed();
    // The two-digit year comes last, so a year written in full is matched by one of the earlier
    // formats.
    for (const char *fmt : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy"}) {
        QDate d = QDate::fromString(s, QLatin1String(fmt));
        if (d.isValid()) {
            // Qt puts two-digit years in the 1900s. Those below 50 move up a century: 31/12/49
            // becomes 2049, while 01/01/50 stays 1950.
            if (QLatin1String(fmt) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QDateTime ParseDateTime(const QString &t)
{
    const QString s = t.trimmed();
    // A format must match the whole text, so a date without a time fails all of these and is read
    // by ParseDate as midnight of that day.
    for (const char *fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                            "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    const QDate d = ParseDate(s);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Typed numbers are read as every typed amount is (LerValorDigitado).
bool ParseDouble(const QString &t, double &out)
{
    // Without a plain number ok stays false, and infinity or NaN is refused too, so out may be
    // used only after a true result.
    const std::optional<QString> plain = LerValorDigitado(t);
    bool ok = false;
    out = plain ? plain->toDouble(&ok) : 0;
    return ok && std::isfinite(out);
}

[[noreturn]] void Invalid(const QString &text, const char *what)
{
    throw DataError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

// A number the field could not read: said in the operator's words, naming the field.
[[noreturn]] void InvalidNumber(const QString &field)
{
    throw DataError(MensagemValorDigitado(field));
}

// A value on its way into a field: what kind it is, and its text when it is one.
struct Incoming {
    // Members are initialised in the order they are declared: isText needs id and text needs
    // isText, so the declarations must keep that order.
    explicit Incoming(const QVariant &v)
        : value(v), id(v.metaType().id()), isText(id == QMetaType::QString || id == QMetaType::QByteArray),
          isCurrency(v.metaType() == QMetaType::fromType<Currency>()), text(isText ? v.toString() : QString())
    {
    }
    // An empty text in a field that is not text means NULL.
    bool Blank() const { return isText && text.trimmed().isEmpty(); }

    // A reference, not a copy: the QVariant must outlive this object, as it does within Coerce.
    const QVariant &value;
    int id;
    bool isText;
    bool isCurrency;
    QString text;
};

// Blank text is kept as it is here, so a text field can tell an empty string from NULL; the number
// and date conversions turn blank text into NULL.
QVariant ToText(const Incoming &in)
{
    if (in.isCurrency)
        return in.value.value<Currency>().ToSql();
    if (in.id == QMetaType::QDate)
        return in.value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return in.value.toString();
}

QVariant ToInteger(const Incoming &in, bool narrow)
{
    if (in.Blank())
        return {};
    qint64 n = 0;
    if (in.isText) {
        bool ok = false;
        // The whole text must be an integer: "12,5" is refused, not cut to 12.
        n = in.text.trimmed().toLongLong(&ok);
        if (!ok)
            Invalid(in.text, "integer value");
    } else if (in.isCurrency) {
        n = in.value.value<Currency>().Trunc();
    } else if (in.id == QMetaType::Double || in.id == QMetaType::Float) {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. AsLargeInt rounds doubles
        // the same way.
        n = qint64(std::llround(in.value.toDouble()));
    } else {
        n = in.value.toLongLong();
    }
    if (narrow)
        return int(n);
    return n;
}

QVariant ToFloat(const Incoming &in, const QString &label)
{
    if (in.Blank())
        return {};
    if (in.isText) {
        double d = 0;
        if (!ParseDouble(in.text, d))
            InvalidNumber(label);
        return d;
    }
    if (in.isCurrency)
        return in.value.value<Currency>().ToDouble();
    return in.value.toDouble();
}

// decimals: what the column keeps; a text with more is refused, never rounded.
QVariant ToMoney(const Incoming &in, const QString &label, int decimals)
{
    if (in.isCurrency)
        return in.value;
    if (in.Blank())
        return {};
    if (in.isText) {
        // A definition without a precision accepts four decimals, as many as FastCurrency keeps.
        const auto c = Currency::Parse(in.text, decimals > 0 ? decimals : 4);
        if (!c)
            InvalidNumber(label);
        return QVariant::fromValue(*c);
    }
    if (in.id == QMetaType::Double || in.id == QMetaType::Float)
        return QVariant::fromValue(Currency::FromDouble(in.value.toDouble()));
    if (in.id == QMetaType::Bool)
        return QVariant::fromValue(Currency(in.value.toBool() ? 1 : 0));
    return QVariant::fromValue(Currency(in.value.toLongLong()));
}

QVariant ToBoolean(const Incoming &in)
{
    if (!in.isText)
        return in.value.toBool();
    const QString t = in.text.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1") || t == QLatin1String("T"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("N") || t == QLatin1String("0") || t == QLatin1String("F"))
        return false;
    // Text in neither list is an error here, whereas AsBoolean reads such text as false.
    Invalid(in.text, "boolean value");
}

QVariant ToDate(const Incoming &in)
{
    if (in.Blank())
        return {};
    if (in.isText) {
        const QDate d = ParseDate(in.text);
        if (!d.isValid())
            Invalid(in.text, "date");
        return d;
    }
    if (in.id == QMetaType::QDateTime)
        return in.value.toDateTime().date();
    // An invalid date becomes NULL instead of an error. Other types, numbers included, are refused
    // below, although DateTimeOf does read numbers as days.
    if (in.id == QMetaType::QDate)
        return in.value.toDate().isValid() ? in.value : QVariant();
    Invalid(in.value.toString(), "date");
}

QVariant ToTime(const Incoming &in)
{
    if (in.Blank())
        return {};
    if (in.isText) {
        // Seconds are optional: "08:30" fails this format and is read by the next one as 08:30:00.
        QTime t = QTime::fromString(in.text.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(in.text.trimmed(), QStringLiteral("HH:mm"));
        if (!t.isValid())
            Invalid(in.text, "time");
        return t;
    }
    if (in.id == QMetaType::QDateTime)
        return in.value.toDateTime().time();
    return in.value.toTime();
}

QVariant ToDateTime(const Incoming &in)
{
    if (in.Blank())
        return {};
    if (in.isText) {
        const QDateTime d = ParseDateTime(in.text);
        if (!d.isValid())
            Invalid(in.text, "date and time");
        return d;
    }
    // A plain date becomes midnight, which TextOf later shows without a time.
    if (in.id == QMetaType::QDate)
        return QDateTime(in.value.toDate(), QTime(0, 0));
    if (in.id == QMetaType::QDateTime)
        return in.value.toDateTime().isValid() ? in.value : QVariant();
    Invalid(in.value.toString(), "date and time");
}

// Uses only the part of the format before the first ';'. Zeros left of the dot set the least
// number of integer digits, '0' and '#' right of it the decimals, and a comma on the left asks for
// grouping. With ",0.00", 1234.5 is first written as "1234.50", then split, grouped and joined as
// "1.234,50"; with "###000", 7 gives "007".
QString FormatNumber(double v, const QString &format)
{
    // Display formats of the forms: "#0.00", "0.00", "###000", "0.", ",0.00".
    const QString f = format.section(QLatin1Char(';'), 0, 0);
    const int dot = f.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? f : f.left(dot);
    const QString fracPart = dot < 0 ? QString() : f.mid(dot + 1);
    const int decimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool group = intPart.contains(QLatin1Char(','));
    // Works on the absolute value so that padding and grouping see digits only; the sign is put
    // back at the end.
    QString s = QString::number(std::fabs(v), 'f', decimals);
    QString ip = s.section(QLatin1Char('.'), 0, 0);
    QString fp = s.section(QLatin1Char('.'), 1);
    // Optional decimals ('#') drop trailing zeros.
    int optional = int(fracPart.count(QLatin1Char('#')));
    // Drops at most as many zeros as there are '#' signs: with "0.0#", 1.5 gives "1,5" and 1 gives
    // "1,0".
    while (optional-- > 0 && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // Without a '0' left of the dot the lone zero disappears: "#.00" shows 0.5 as ",50", and "#"
    // shows 0 as empty text.
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    // Runs from right to left so that a new dot does not shift the positions still to come:
    // 1234567 gets dots at 4 and then at 1, giving "1.234.567".
    if (group)
        for (int p = int(ip.size()) - 3; p > 0; p -= 3)
            ip.insert(p, QLatin1Char('.'));
    QString r = ip;
    if (!fp.isEmpty())
        r += QLatin1Char(',') + fp;
    // The sign appears only if a non-zero digit is left after rounding: -0.004 with "0.00" gives
    // "0,00", not "-0,00".
    if (v < 0 && (r.contains(QRegularExpression(QStringLiteral("[1-9]")))))
        r.prepend(QLatin1Char('-'));
    return r;
}

} // namespace

Field::Field(DataSet *owner, const FieldDef &def) : m_owner(owner), m_def(def)
{
}

// The dataset's name and the field's are joined without a separator; a field without an owner
// gives just its own name.
QString Field::Name() const
{
    return (m_owner ? m_owner->Name() : QString()) + m_def.Name;
}

void Field::SetOrigin(const QString &table, const QString &column)
{
    m_originTable = table;
    m_originColumn = column;
}

int Field::DisplayWidth() const
{
    if (m_def.DisplayWidth > 0)
        return m_def.DisplayWidth;
    switch (m_def.Type) {
    case FieldType::String:
        return m_def.Size > 0 ? m_def.Size : 20;
    case FieldType::Integer:
        return 10;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
        return 10;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

// This and the next three methods need an owner, because the dataset keeps the values and knows
// which record is being read or edited.
QVariant Field::Value() const
{
    return m_owner->FieldValue(this);
}
void Field::SetValue(const QVariant &value)
{
    m_owner->SetFieldValue(this, value);
}
QVariant Field::OldValue() const
{
    return m_owner->FieldOldValue(this);
}
bool Field::Modified() const
{
    return m_owner->FieldModified(this);
}

// Returns the value in the type this field keeps, without storing it. NULL stays NULL for every
// type, and number errors name the field by its display label.
QVariant Field::Coerce(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const Incoming in(value);
    switch (m_def.Type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
        return ToText(in);
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Integer:
    case FieldType::LargeInt:
        return ToInteger(in, m_def.Type == FieldType::Integer);
    case FieldType::Float:
        return ToFloat(in, DisplayLabel());
    case FieldType::Bcd:
    case FieldType::Currency:
        return ToMoney(in, DisplayLabel(), m_def.Precision);
    case FieldType::Boolean:
        return ToBoolean(in);
    case FieldType::Date:
        return ToDate(in);
    case FieldType::Time:
        return ToTime(in);
    case FieldType::DateTime:
        return ToDateTime(in);
    }
    return value;
}

QString Field::AsString() const
{
    return TextOf(Value());
}

QString Field::TextOf(const QVariant &v) const
{
    if (!v.isValid())
        return {};
    switch (m_def.Type) {
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime d = v.toDateTime();
        // Midnight counts as "no time given", so such a value is shown as the date alone.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0,3.
        // CanonicalText writes 17 instead, to keep the exact value.
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'g', 15);
    case FieldType::Bcd:
    case FieldType::Currency: {
        QString s = v.value<Currency>().ToSql();
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

void Field::SetAsString(const QString &text)
{
    SetValue(text);
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

// Goes by the type the value really has, not by the field's declared type, so a text field holding
// " 42 " reads as 42.
qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().Trunc();
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            Invalid(v.toString(), "integer value");
        return n;
    }
    if (v.metaType().id() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

double Field::AsFloat() const
{
    return NumberOf(Value());
}

// Takes the value as a parameter, as AmountOf and DateTimeOf do, so DisplayTextOf can format a
// value other than the field's current one.
double Field::NumberOf(const QVariant &v) const
{
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().ToDouble();
    if (v.metaType().id() == QMetaType::QString) {
        double d = 0;
        if (!ParseDouble(v.toString(), d))
            InvalidNumber(DisplayLabel());
        return d;
    }
    return v.toDouble();
}

Currency Field::AsCurrency() const
{
    return AmountOf(Value());
}

Currency Field::AmountOf(const QVariant &v) const
{
    if (!v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.metaType().id() == QMetaType::Double)
        return Currency::FromDouble(v.toDouble());
    if (v.metaType().id() == QMetaType::QString) {
        // No decimal count is passed here; the column's precision is applied when a value comes
        // in, by Coerce.
        const auto c = Currency::Parse(v.toString());
        if (!c)
            InvalidNumber(DisplayLabel());
        return *c;
    }
    return Currency(v.toLongLong());
}

QDateTime Field::AsDateTime() const
{
    return DateTimeOf(Value());
}

QDateTime Field::DateTimeOf(const QVariant &v) const
{
    // NULL gives a valid date, so a caller that must tell NULL from day 0 has to look at Value.
    if (!v.isValid())
        return ZeroDate();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is placed on day 0, the same day NULL stands for.
        return QDateTime(ZeroDate().date(), v.toTime());
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString: {
        const QDateTime d = ParseDateTime(v.toString());
        if (!d.isValid())
            Invalid(v.toString(), "date and time");
        return d;
    }
    // The fraction is the time of day: 2.25 is two days and six hours after ZeroDate.
    default:
        // Day numbers of the original's calendar.
        return ZeroDate().addMSecs(qint64(v.toDouble() * 86400000.0));
    }
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        return t == QLatin1String("TRUE") || t == QLatin1String("S") || t == QLatin1String("1") ||
               t == QLatin1String("T");
    }
    // Compares the raw amount, so a fraction such as 0.5 counts as true, where a whole-number
    // conversion could lose it.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().Raw() != 0;
    return v.toBool();
}

// A byte array comes back unchanged; other values become the UTF-8 bytes of AsString, and NULL
// gives an empty array.
QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return AsString().toUtf8();
}

QString Field::DisplayText() const
{
    return DisplayTextOf(Value());
}

QString Field::DisplayTextOf(const QVariant &v) const
{
    if (!v.isValid())
        return {};
    if (IsNumeric(m_def.Type)) {
        // An explicit format comes before the currency style, so a currency field with its own
        // format shows no "R$ " prefix.
        if (!m_def.DisplayFormat.isEmpty())
            return FormatNumber(NumberOf(v), m_def.DisplayFormat);
        if (m_def.IsCurrency)
            return QStringLiteral("R$ ") + AmountOf(v).ToDisplay(2);
    } else if ((m_def.Type == FieldType::Date || m_def.Type == FieldType::DateTime) && !m_def.DisplayFormat.isEmpty()) {
        // The stored format writes minutes as "nn", while Qt wants "mm" for minutes and "MM" for
        // months. The order matters: "dd/mm/yyyy hh:nn" first becomes "dd/mm/yyyy hh:mm", then
        // only the "mm" beside a slash turns into "MM".
        return DateTimeOf(v).toString(QString(m_def.DisplayFormat)
                                          .replace(QLatin1String("nn"), QLatin1String("mm"))
                                          .replace(QLatin1String("mm/"), QLatin1String("MM/"))
                                          .replace(QLatin1String("/mm"), QLatin1String("/MM")));
    }
    return TextOf(v);
}

// Writes text that does not depend on locale or display format, in the forms FromCanonical reads:
// ISO dates, and 1 or 0 for booleans.
QByteArray CanonicalText(FieldType type, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QByteArray::number(value.toLongLong());
    case FieldType::Float:
        // Seventeen significant digits are enough to read back exactly the same double.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case FieldType::Bcd:
    case FieldType::Currency:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().ToSql().toLatin1();
        return value.toString().toLatin1();
    case FieldType::Boolean:
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    case FieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case FieldType::Blob:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

namespace
{

// With TZ unset, glibc reads /etc/localtime again on every local-time
// conversion (a stat per date-time value read). Naming the same zone file
// once keeps the zone and drops the cost.
const bool TimeZoneNamed = [] {
    // Runs once, when this constant is initialised; a TZ already set in the environment is left
    // alone.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

// Exact decimal text ("-1234.5678") straight from the bytes.
inline bool FastCurrency(const char *p, int n, qint64 &raw)
{
    // Returns false for text it does not handle, and the caller then tries Currency::Parse.
    // "-12.34567" gives units 12, frac 3456 and round 1, so raw is 12 * Scale + 3457, negated.
    int i = 0;
    bool neg = false;
    if (i < n && (p[i] == '-' || p[i] == '+'))
        neg = p[i++] == '-';
    qint64 units = 0, frac = 0;
    int fd = 0;
    bool dot = false, any = false;
    int round = 0;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '.' && !dot) {
            dot = true;
            continue;
        }
        const unsigned d = unsigned(c - '0');
        if (d > 9)
            return false;
        any = true;
        if (!dot) {
            // Tested before the multiplication; a whole part beyond this bound is left to
            // Currency::Parse.
            if (units > (std::numeric_limits<qint64>::max() / Currency::Scale) / 10)
                return false;
            units = units * 10 + d;
        } else if (fd < 4) {
            frac = frac * 10 + d;
            ++fd;
        } else if (fd == 4) {
            // Only the fifth decimal decides the rounding; later ones must still be digits but
            // change nothing. The sign is applied afterwards, so halves round away from zero.
            round = d >= 5 ? 1 : 0;
            ++fd;
        }
    }
    // Fills up to four decimals: ".5" has frac 5 and fd 1, and three rounds make it 5000.
    for (int k = std::min(fd, 4); k < 4; ++k)
        frac *= 10;
    raw = units * Currency::Scale + frac + round;
    if (neg)
        raw = -raw;
    // False for an empty text, a lone sign or a lone dot, which hold no digit.
    return any;
}

// The server's integer text; anything else reads as QByteArray reads it.
template <typename T> inline T Whole(const char *p, int n)
{
    T v = 0;
    // The number must use up every byte. from_chars refuses a leading '+' or blank, which the
    // QByteArray conversions below accept; they give 0 for text that is no number.
    const auto [end, err] = std::from_chars(p, p + n, v);
    if (err == std::errc() && end == p + n)
        return v;
    if constexpr (sizeof(T) > sizeof(int))
        return QByteArray::fromRawData(p, n).toLongLong();
    else
        return QByteArray::fromRawData(p, n).toInt();
}

} // namespace

QVariant FromCanonical(FieldType type, const char *bytes, int length)
{
    // Only a null pointer means NULL: a text column with a valid pointer and length 0 gives an
    // empty string.
    if (!bytes)
        return {};
    switch (type) {
    case FieldType::Integer:
        return Whole<int>(bytes, length);
    case FieldType::LargeInt:
        return Whole<qlonglong>(bytes, length);
    case FieldType::Float:
        return QByteArray::fromRawData(bytes, length).toDouble();
    case FieldType::Bcd:
    case FieldType::Currency: {
        qint64 raw = 0;
        if (FastCurrency(bytes, length, raw))
            return QVariant::fromValue(Currency::FromRaw(raw));
        // Reached when the fast reader gives up. Text that Parse cannot read either becomes NULL,
        // not an error.
        const auto c = Currency::Parse(QString::fromLatin1(bytes, length));
        return c ? QVariant::fromValue(*c) : QVariant();
    }
    case FieldType::Boolean:
        // Everything except an empty text and a single "0" is true, which matches the "1" and "0"
        // of CanonicalText.
        return length > 0 && !(length == 1 && bytes[0] == '0');
    case FieldType::Date: {
        // The server's zero date reads as no date.
        const QDate d = SqlDate(bytes, length);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = SqlTime(bytes, length);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        const QDate d = SqlDate(bytes, length);
        if (!d.isValid())
            return {};
        // "yyyy-MM-dd HH:mm:ss" has 19 characters, with the time starting at 11. The length is
        // tested first so bytes[10] is within the text. A missing or unreadable time becomes
        // midnight, but an unreadable date has already made the whole value NULL.
        QTime t = length >= 19 && bytes[10] == ' ' ? SqlTime(bytes + 11, length - 11) : QTime(0, 0);
        if (!t.isValid())
            t = QTime(0, 0);
        return QDateTime(d, t);
    }
    case FieldType::Blob:
        // Copies the bytes, so the value stays valid after the caller's buffer is gone; the
        // fromRawData calls above do not copy and serve only for an immediate conversion.
        return QByteArray(bytes, length);
    default:
        return Utf8Text(bytes, length);
    }
}

} // namespace data
