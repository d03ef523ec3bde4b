// The commit of an operator's action that writes by its own statements,
// outside the record forms' save (a debt, a history note, a station's step,
// a reopening, a generation): the link lost at its COMMIT with no session
// to find out on, the action's next run asks first what became of it.
//
//     const data::EarlierCommit antes = data::AskEarlierCommit(c, this); // throws while not known
//     if (antes.Stored && antes.Target == alvo) ...done, show it...; return;
//     ...writes...
//     data::CommitAction(c, this, alvo, resultado);
#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace data
{

class Connection;

// What the action's last run, whose commit answer was lost, turned out to do.
struct EarlierCommit {
    bool Stored = false; // stored: Target and Result are that run's
    bool Lost = false;   // found not stored: Target and Result are that run's
    QString Target;      // what it acted on, as the action named it
    QVariant Result;     // what it answered (a new key, the protocols made)
};

// Asks the server about the action's commit of unknown outcome, if it left
// one. Not stored, or none left: nothing is stored (the action sends its
// writes); Lost tells the first case, for an action that may now be asked
// to do something else and must say the earlier run is to be done again.
// Still not known (no session to ask on): throws, saying that nothing was
// sent again.
EarlierCommit AskEarlierCommit(Connection &connection, QObject *action);

// Commits the action's writes. A commit answer lost with no session to find
// out on keeps the target and the result for the next AskEarlierCommit, and
// the error then says that the next try checks first; found not stored, it
// says to try again.
void CommitAction(Connection &connection, QObject *action, const QString &target, const QVariant &result = {});

} // namespace data
