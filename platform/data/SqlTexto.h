// The server's text of dates and times read straight from the bytes, without a
// format parser: datasets and lists read many of them.
#pragma once

#include <QDate>
#include <QTime>

namespace data
{

// "yyyy-MM-dd" (anything may follow); an invalid date for any other text.
QDate SqlDate(const char *bytes, qsizetype length);
// "HH:mm:ss" (anything may follow); an invalid time for any other text.
QTime SqlTime(const char *bytes, qsizetype length);

} // namespace data
