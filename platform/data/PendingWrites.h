// What a connection has written since its last commit or rollback, for
// whoever must say what was left pending (the watch over the program's waits
// for the operator): the first statement and the latest (each cut short),
// how many wrote, and a number that changes with every new transaction.
#pragma once

#include <QString>
#include <QtGlobal>

namespace data
{

class Connection;

struct PendingWrites {
    QString First;
    QString Last;
    int Count = 0; // 0: nothing pending
    quint64 Serial = 0;
};

PendingWrites Pending(const Connection &c);

} // namespace data
