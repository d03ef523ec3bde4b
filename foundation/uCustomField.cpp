/*
 * Gives the field objects their untyped part and converts their values to and from variants, SQL
 * literals and display text. A typed constructor hands its column's description to Describe, which
 * keeps only a pointer to a shared copy that is never removed. TCustomField picks the conversion
 * overloads by its value type: FromVariant when a value is loaded, ToSQL and ToText when it is
 * written out. After a change, SetValue calls ParentChangeState to move the record's state on, and
 * it ignores changes once ParentExcluded is true. The row key and callback sit in a binding that
 * exists only while one of them is set.
 */
#include "uCustomField.h"

#include "uDTO.h"

#include "Arredondamento.h"
#include "SqlTexto.h"

#include <QLocale>
#include <QMutex>
#include <unordered_set>

namespace
{

// Must cover no member that InfoEqual leaves out, or equal descriptions could hash apart and be
// stored twice. A member added to TFieldInfo has to enter InfoEqual, or columns differing only
// there would share one description.
struct InfoHash {
    size_t operator()(const TFieldInfo &i) const
    {
        return qHashMulti(0, i.FieldName, i.DisplayField, i.MaxSize, i.QtdeDecimals, int(i.KeyField), int(i.FieldType));
    }
};
struct InfoEqual {
    bool operator()(const TFieldInfo &a, const TFieldInfo &b) const
    {
        return a.FieldName == b.FieldName && a.DisplayField == b.DisplayField && a.MaxSize == b.MaxSize &&
               a.QtdeDecimals == b.QtdeDecimals && a.KeyField == b.KeyField && a.FieldType == b.FieldType;
    }
};

// Every distinct description made so far; they live as long as the program,
// as the record classes that make them do.
const TFieldInfo *Intern(const TFieldInfo &aInfo)
{
    static QMutex lock;
    static std::unordered_set<TFieldInfo, InfoHash, InfoEqual> known;
    QMutexLocker guard(&lock);
    // For a description already known, insert returns the element stored first, so equal
    // descriptions yield one pointer. It stays valid after the lock is released: a rehash of
    // unordered_set does not move its elements, and nothing is erased.
    return &*known.insert(aInfo).first;
}

// Records of a class describe the same columns over and over: a small cache per
// thread, keyed by where the names' text lives and checked in full on a hit,
// spares the shared table's lock and hash for nearly every field made.
const TFieldInfo *Cached(const TFieldInfo &aInfo)
{
    struct Entry {
        const void *Name = nullptr;
        const TFieldInfo *Info = nullptr;
    };
    thread_local Entry cache[64];
    const void *name = aInfo.FieldName.constData();
    // The shift binds before the XOR, so only the display text's address is shifted. Without it, a
    // name and display text sharing one buffer would cancel to 0 and all such columns would land
    // in one slot.
    const quint64 key =
        (quint64(quintptr(name)) ^ quint64(quintptr(aInfo.DisplayField.constData())) << 1) * 0x9E3779B97F4A7C15ULL;
    // Shifting 64 bits right by 58 leaves 6 bits, an index of 0 to 63 for the 64 entries. The
    // shift and the array size must change together.
    Entry &e = cache[key >> 58];
    // The address alone proves nothing: freed text can give its address to another name, and one
    // name can go with different sizes or key roles.
    if (e.Name == name && InfoEqual()(*e.Info, aInfo))
        return e.Info;
    // Two columns falling on the same slot just displace each other; the displaced description
    // lives on in the shared table.
    e = {name, Intern(aInfo)};
    return e.Info;
}

const TFieldInfo *Blank()
{
    // Gives fInfo a target from the base constructor on, so the accessors can dereference it
    // before Describe has run.
    static const TFieldInfo *blank = Intern(TFieldInfo());
    return blank;
}

} // namespace

TBaseField::TBaseField(TDto *aParent) : fParent(aParent), fInfo(Blank())
{
}

// The copy points to the same record and description but gets its own binding, with the same row
// key and callback. Changing the callback of one later leaves the other alone.
TBaseField::TBaseField(const TBaseField &other)
    : fParent(other.fParent), fInfo(other.fInfo),
      fBinding(other.fBinding ? std::make_unique<TBinding>(*other.fBinding) : nullptr), fIsNull(other.fIsNull),
      fRecordedIsNull(other.fRecordedIsNull)
{
}

TBaseField::~TBaseField() = default;

const TUpdateDataSetField &TBaseField::OnUpdateDataSetField() const
{
    // Lets the method return a reference even when there is no binding. A reference to a real
    // callback lasts only until the setters drop the binding.
    static const TUpdateDataSetField none;
    return fBinding ? fBinding->UpdateDataSetField : none;
}

void TBaseField::SetOnUpdateDataSetField(TUpdateDataSetField aCallback)
{
    // Clearing a callback that was never set must not allocate a binding.
    if (!aCallback && !fBinding)
        return;
    if (!fBinding)
        fBinding = std::make_unique<TBinding>();
    fBinding->UpdateDataSetField = std::move(aCallback);
    // A row key of 0 counts as none, so the binding goes once both parts are empty; a key other
    // than 0 keeps it alive without a callback.
    if (fBinding->RegId == 0 && !fBinding->UpdateDataSetField)
        fBinding.reset();
}

void TBaseField::SetRegId(qint64 aRegId)
{
    if (aRegId == 0 && !fBinding)
        return;
    if (!fBinding)
        fBinding = std::make_unique<TBinding>();
    fBinding->RegId = aRegId;
    if (fBinding->RegId == 0 && !fBinding->UpdateDataSetField)
        fBinding.reset();
}

void TBaseField::Describe(const TFieldInfo &aInfo)
{
    // Only the pointer is replaced. The old description must not be edited in place, since other
    // fields may share it.
    fInfo = Cached(aInfo);
}

bool TBaseField::ParentExcluded() const
{
    // A field without a record is never held back, so SetValue works on it too.
    return fParent && fParent->State() == TState::Excluded;
}

void TBaseField::ParentChangeState() const
{
    if (fParent)
        fParent->ChangeState();
}

namespace fieldvalue
{

namespace
{

[[noreturn]] void CannotConvert(const QVariant &in, const char *target)
{
    // The three texts go into one arg call, which replaces all markers in a single pass: a value
    // that itself contains "%2" is shown as it is. "nulo" stands in when the variant has no type
    // name.
    throw EDtoInvalidCast(QStringLiteral("Não foi possível converter o valor \"%1\" (%2) para %3.")
                              .arg(in.toString(),
                                   QString::fromLatin1(in.metaType().name() ? in.metaType().name() : "nulo"),
                                   QString::fromLatin1(target)));
}

bool IsText(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

// A date or time given as text, trimmed, as bytes for the data layer's parsers
// (a character that is no Latin-1 one reads as '?', which no pattern takes).
QByteArray TextBytes(const QVariant &v)
{
    return v.toString().trimmed().toLatin1();
}

} // namespace

// Reached from the enum conversion in the header when the variant is not of a number type, so even
// the text "1" ends here, or when its toInt fails.
void EnumNotNumeric()
{
    throw EDtoConvertError(QStringLiteral("ENUMERATOR: O valor informado não é um inteiro"));
}

QVariant ToVariant(const QString &v)
{
    return v;
}
QVariant ToVariant(qint32 v)
{
    return v;
}
QVariant ToVariant(qint64 v)
{
    return QVariant(qlonglong(v));
}
QVariant ToVariant(const Currency &v)
{
    // Stored as its own type, which FromVariant recognises, so an amount makes the round trip
    // without passing through a double.
    return QVariant::fromValue(v);
}
QVariant ToVariant(bool v)
{
    return v;
}
QVariant ToVariant(const QDate &v)
{
    return v;
}
QVariant ToVariant(const QTime &v)
{
    return v;
}
QVariant ToVariant(const QDateTime &v)
{
    return v;
}

QString ToSQL(const QString &v)
{
    QString s = v;
    // Backslash and quote are both doubled: a\b'c becomes 'a\\b''c'. This relies on the database
    // reading a backslash in a literal as an escape; one that does not would keep both.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}
QString ToSQL(qint32 v)
{
    return QString::number(v);
}
QString ToSQL(qint64 v)
{
    return QString::number(v);
}
QString ToSQL(const Currency &v)
{
    return v.ToSql();
}
QString ToSQL(bool v)
{
    return v ? QStringLiteral("'S'") : QStringLiteral("'N'");
}
// A date of no day (0) has no SQL date: it is written as NULL.
QString ToSQL(const QDate &v)
{
    return v.isValid() ? QLatin1Char('\'') + v.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'')
                       : QStringLiteral("NULL");
}
QString ToSQL(const QTime &v)
{
    // Unlike a date, an invalid time is written as midnight, not as NULL.
    return QLatin1Char('\'') + (v.isValid() ? v : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
}
QString ToSQL(const QDateTime &v)
{
    return v.isValid() ? QLatin1Char('\'') + v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'')
                       : QStringLiteral("NULL");
}

QString ToText(const QString &v)
{
    return v;
}
QString ToText(qint32 v)
{
    return QString::number(v);
}
QString ToText(qint64 v)
{
    return QString::number(v);
}
QString ToText(const Currency &v)
{
    // Only the decimal point changes, to the default locale's sign; no thousands separators are
    // added.
    return v.ToSql().replace(QLatin1Char('.'), QLocale().decimalPoint());
}
QString ToText(bool v)
{
    return v ? QStringLiteral("S") : QStringLiteral("N");
}
QString ToText(const QDate &v)
{
    return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
QString ToText(const QTime &v)
{
    return (v.isValid() ? v : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}
QString ToText(const QDateTime &v)
{
    return v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

void FromVariant(const QVariant &in, QString &out)
{
    // A null is refused, not turned into an empty text, so callers must deal with it first, as
    // FromJSON does with SetIsNull.
    if (!in.isValid() || in.isNull() || !in.canConvert<QString>())
        CannotConvert(in, "texto");
    out = in.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(in.toByteArray()) : in.toString();
}

void FromVariant(const QVariant &in, qint32 &out)
{
    bool ok = false;
    // A null leaves ok false here and in the second attempt below, so it ends in the exception and
    // not as 0.
    const qlonglong n = in.isValid() && !in.isNull() ? in.toLongLong(&ok) : 0;
    if (!ok) {
        // A whole number written as a fraction ("7.0") still converts; "abc" does not.
        const double d = in.isValid() && !in.isNull() ? in.toDouble(&ok) : 0;
        // The cast drops the fraction, so the comparison finds one: "7.0" gives 7 == 7 and passes,
        // "7.5" gives 7.5 against 7 and is refused.
        if (!ok || d != double(qlonglong(d)))
            CannotConvert(in, "inteiro");
        out = qint32(d);
        return;
    }
    // Reading 64 bits first lets 2147483648 be seen and refused here instead of wrapping to a
    // negative number.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        CannotConvert(in, "inteiro");
    out = qint32(n);
}

void FromVariant(const QVariant &in, qint64 &out)
{
    bool ok = false;
    const qlonglong n = in.isValid() && !in.isNull() ? in.toLongLong(&ok) : 0;
    // No second attempt through a double here: the text "7.0", which the 32-bit overload takes, is
    // refused.
    if (!ok)
        CannotConvert(in, "inteiro");
    out = n;
}

void FromVariant(const QVariant &in, Currency &out)
{
    if (!in.isValid() || in.isNull())
        CannotConvert(in, "moeda");
    // Tested ahead of the switch because the type's id is given at run time and cannot be a case
    // label.
    if (in.metaType() == QMetaType::fromType<Currency>()) {
        out = in.value<Currency>();
        return;
    }
    switch (in.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        out = Currency(qint64(in.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        out = Currency::FromDouble(in.toDouble());
        return;
    default:
        if (IsText(in)) {
            const auto c = Currency::Parse(in.toString());
            if (c) {
                out = *c;
                return;
            }
        }
        // Unlisted types, such as bool or ULongLong, end here along with text that Parse rejects.
        CannotConvert(in, "moeda");
    }
}

void FromVariant(const QVariant &in, bool &out)
{
    if (IsText(in)) {
        // Any text other than "S" or "s" is false, also "true", "1" and the empty text. Numbers
        // are not read at all and reach the exception below.
        out = QLocale().toUpper(in.toString()) == QLatin1String("S");
        return;
    }
    if (in.metaType().id() == QMetaType::Bool) {
        out = in.toBool();
        return;
    }
    throw EDtoConvertError(QStringLiteral("BOLEANO: O valor informado não é uma String válida"));
}

void FromVariant(const QVariant &in, QDate &out)
{
    switch (in.metaType().id()) {
    case QMetaType::QDate:
        out = in.toDate();
        return;
    case QMetaType::QDateTime:
        out = in.toDateTime().date();
        return;
    default:
        if (IsText(in)) {
            // "yyyy-MM-dd", anything after it left out.
            const QByteArray s = TextBytes(in);
            const QDate d = data::SqlDate(s.constData(), s.size());
            // Empty text is accepted as no date, which ToSQL later writes as NULL; other text must
            // give a valid date.
            if (s.isEmpty() || d.isValid()) {
                out = d;
                return;
            }
        }
        CannotConvert(in, "data");
    }
}

void FromVariant(const QVariant &in, QTime &out)
{
    switch (in.metaType().id()) {
    case QMetaType::QTime:
        out = in.toTime();
        return;
    case QMetaType::QDateTime:
        out = in.toDateTime().time();
        return;
    default:
        if (IsText(in)) {
            // "HH:mm:ss" and nothing more.
            const QByteArray s = TextBytes(in);
            // The length is checked first, so "12:30" and "12:30:00.5" are refused, and so is
            // empty text, which the date overload accepts.
            const QTime t = s.size() == 8 ? data::SqlTime(s.constData(), s.size()) : QTime();
            if (t.isValid()) {
                out = t;
                return;
            }
        }
        CannotConvert(in, "hora");
    }
}

void FromVariant(const QVariant &in, QDateTime &out)
{
    switch (in.metaType().id()) {
    case QMetaType::QDateTime:
        out = in.toDateTime();
        return;
    case QMetaType::QDate:
        // The first moment of that day in local time, which is not 00:00 where a clock change
        // skips midnight.
        out = in.toDate().startOfDay();
        return;
    default:
        if (IsText(in)) {
            // "yyyy-MM-dd HH:mm:ss" and nothing more.
            const QByteArray s = TextBytes(in);
            // Ten characters of date, a space at index 10 and eight of time from index 11 make 19.
            // The length test comes first so that s[10] exists; a "T" as separator is refused.
            const bool shaped = s.size() == 19 && s[10] == ' ';
            const QDate d = shaped ? data::SqlDate(s.constData(), 10) : QDate();
            const QTime h = shaped ? data::SqlTime(s.constData() + 11, 8) : QTime();
            // QDateTime would take an invalid time as midnight.
            if (d.isValid() && h.isValid()) {
                out = QDateTime(d, h);
                return;
            }
        }
        CannotConvert(in, "data e hora");
    }
}

Currency RoundABNT(const Currency &v, int decimals)
{
    // Works on the raw integer of the amount, and negative decimals count as 0. Fit calls this for
    // SetValue only, so loaded values and defaults keep their decimals.
    return Currency::FromRaw(br::ArredondarABNT(v.Raw(), qMax(0, decimals)));
}

} // namespace fieldvalue

// With a size of 3, SetValue stores "abcd" as "abc"; a size of 0 or less turns cutting off. The
// default value is stored uncut.
TStringField::TStringField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName, qint32 aMaxSize,
                           const QString &aDefaultValueField, TKeyField aKeyField)
    : TCustomField<QString>(aParent, aFieldName, aDisplayName, aDefaultValueField, aKeyField, aMaxSize, 0)
{
}

TIntegerField::TIntegerField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName,
                             qint32 aDefaultValueField, TKeyField aKeyField)
    : TCustomField<qint32>(aParent, aFieldName, aDisplayName, aDefaultValueField, aKeyField, 9, 0)
{
}

namespace
{
// Called within the argument list of the base constructor, so a refused key role throws before any
// part of the field is built.
TKeyField RefusePrimaryKey(TKeyField aKeyField, const char *className)
{
    if (aKeyField == TKeyField::PrimaryKey)
        throw EDtoNotImplemented(QString::fromLatin1(className) + QStringLiteral(" não pode ser TKeyField.PrimaryKey"));
    return aKeyField;
}
} // namespace

TCurrencyField::TCurrencyField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName,
                               qint16 aQtdeDecimals, const Currency &aDefaultValueField, TKeyField aKeyField)
    : TCustomField<Currency>(aParent, aFieldName, aDisplayName, aDefaultValueField,
                             RefusePrimaryKey(aKeyField, "TCurrencyField"), 19, aQtdeDecimals)
{
}

TBooleanField::TBooleanField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName,
                             bool aDefaultValueField, TKeyField aKeyField)
    : TCustomField<bool>(aParent, aFieldName, aDisplayName, aDefaultValueField,
                         RefusePrimaryKey(aKeyField, "TBooleanField"), 5, 0)
{
}

TDateField::TDateField(TDto *aParent, const QString &aFieldName, const QString &aDisplayName,
                       const QDate &aDefaultValueField, TKeyField aKeyField)
    : TCustomField<QDate>(aParent, aFieldName, aDisplayName, aDefaultValueField, aKeyField, 10, 0)
{
}
