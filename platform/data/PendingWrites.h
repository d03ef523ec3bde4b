// What a connection has written since its last commit or rollback, and the
// rows a locking read (FOR UPDATE) holds meanwhile, for whoever must say what
// was left pending (the watch over the program's waits for the operator): the
// first statement and the latest (each cut short), how many wrote or locked,
// and a number that changes with every new transaction.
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
