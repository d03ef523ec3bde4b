// Local date-times read from the server, built without asking the C library
// for the zone at every value: a result's values fall on few days, and a day
// whose zone offset and daylight flag do not change has one zone status for
// all its times.
#pragma once

#include <QDateTime>
#include <array>

namespace data
{

// Builds the same value as QDateTime(date, time) in local time. Kept per
// result: a day is learned on its second value, so a column of scattered days
// costs no more than before.
class LocalDays
{
public:
    QDateTime Make(QDate date, QTime time);
    // Forgets what it learned (a new result, or the zone may have changed).
    void Clear() { m_days.fill({}); }

private:
    enum class State : quint8 { Empty, SeenOnce, Uniform, Mixed };
    struct Day {
        qint64 Julian = 0;
        quintptr Start = 0; // the day's first millisecond, as the value stores it
        State Kind = State::Empty;
    };
    static void Learn(Day &day, QDate date);
    std::array<Day, 64> m_days{};
};

} // namespace data
