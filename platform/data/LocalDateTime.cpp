#include "LocalDateTime.h"

#include <cstring>

namespace data
{

namespace
{

// A local date-time of Qt 6 is one word: a status byte and, above it, the
// milliseconds of the local wall clock. Whether this Qt keeps that form is
// checked once, on values built the ordinary way, before any value is made
// from a day's first millisecond; otherwise every value is built the ordinary way.
constexpr int MsShift = 8;
constexpr quintptr ShortData = 0x01;
constexpr int LastMsOfDay = 24 * 3600 * 1000 - 1;

quintptr Bits(const QDateTime &v)
{
    quintptr b;
    std::memcpy(&b, static_cast<const void *>(&v), sizeof b);
    return b;
}

QDateTime FromBits(quintptr b)
{
    QDateTime v; // short (checked once): nothing to release
    std::memcpy(static_cast<void *>(&v), &b, sizeof b);
    return v;
}

quintptr Plus(quintptr start, int ms)
{
    return start + (quintptr(ms) << MsShift);
}

bool KnownForm()
{
    if constexpr (sizeof(QDateTime) != sizeof(quintptr) || sizeof(quintptr) < 8)
        return false;
    if (!(Bits(QDateTime()) & ShortData))
        return false;
    const QDate d(2024, 1, 15);
    const QDateTime start(d, QTime(0, 0));
    const QDateTime later(d, QTime(17, 42, 5, 250));
    if (!(Bits(start) & ShortData) || Bits(later) != Plus(Bits(start), later.time().msecsSinceStartOfDay()))
        return false;
    const QDateTime made = FromBits(Bits(later));
    return made == later && made.timeSpec() == Qt::LocalTime &&
           made.toString(Qt::ISODateWithMs) == later.toString(Qt::ISODateWithMs);
}

} // namespace

void LocalDays::Learn(Day &day, QDate date)
{
    // Uniform when the day's first and last milliseconds carry the same status
    // and lie a day apart on the epoch: no change of offset (a skipped or
    // repeated hour) falls inside it.
    const QDateTime start(date, QTime(0, 0));
    const QDateTime end(date, QTime::fromMSecsSinceStartOfDay(LastMsOfDay));
    const bool uniform = start.isValid() && end.isValid() && (Bits(start) & ShortData) &&
                         Bits(end) == Plus(Bits(start), LastMsOfDay) &&
                         end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch() == LastMsOfDay;
    day.Kind = uniform ? State::Uniform : State::Mixed;
    day.Start = Bits(start);
}

QDateTime LocalDays::Make(QDate date, QTime time)
{
    static const bool known = KnownForm();
    if (!known || !date.isValid() || !time.isValid())
        return QDateTime(date, time);
    const qint64 julian = date.toJulianDay();
    Day &day = m_days[size_t(julian) % m_days.size()];
    if (day.Kind == State::Empty || day.Julian != julian) {
        day = {julian, 0, State::SeenOnce};
        return QDateTime(date, time);
    }
    if (day.Kind == State::SeenOnce)
        Learn(day, date);
    if (day.Kind != State::Uniform)
        return QDateTime(date, time);
    return FromBits(Plus(day.Start, time.msecsSinceStartOfDay()));
}

} // namespace data
