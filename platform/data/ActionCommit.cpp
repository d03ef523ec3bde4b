#include "ActionCommit.h"

#include "Connection.h"

#include <QHash>
#include <QPointer>

namespace data
{

namespace
{

struct Kept {
    QPointer<QObject> Owner;
    QString Target;
    QVariant Result;
};

// What each action's commit of unknown outcome was for; an action gone is
// dropped when next looked at (its address may be another's by then).
QHash<const QObject *, Kept> g_kept;

Kept Take(const QObject *action)
{
    Kept k = g_kept.take(action);
    if (k.Owner != action)
        return {};
    return k;
}

const QString &NotKnownYet()
{
    static const QString text = QStringLiteral("A conexão com o servidor foi perdida durante a confirmação da "
                                               "gravação anterior: ainda não se sabe se ela foi concluída, e nada "
                                               "foi enviado de novo. Tente outra vez quando o servidor responder.");
    return text;
}

} // namespace

EarlierCommit AskEarlierCommit(Connection &connection, QObject *action)
{
    if (!action || !connection.CommitUnknown(action)) {
        g_kept.remove(action);
        return {};
    }
    Connection::CommitOutcome outcome = Connection::CommitOutcome::Unknown;
    try {
        outcome = connection.FindOutCommit(action);
    } catch (const CommitPastKeeping &) {
        throw; // told as it is: waiting longer will not tell
    } catch (const DbError &e) {
        // No session yet: it stays to be asked at the next run.
        throw DbError(e.Code(), NotKnownYet() + QLatin1Char('\r') + e.Message());
    }
    if (outcome == Connection::CommitOutcome::Unknown)
        throw DbError(errors::ServerLost, NotKnownYet());
    const Kept k = Take(action);
    if (outcome != Connection::CommitOutcome::Stored)
        return EarlierCommit{false, !k.Owner.isNull(), k.Target, k.Result};
    return EarlierCommit{true, false, k.Target, k.Result};
}

void CommitAction(Connection &connection, QObject *action, const QString &target, const QVariant &result)
{
    g_kept.removeIf([](const auto &i) { return i.value().Owner.isNull(); });
    g_kept.remove(action);
    try {
        connection.Commit(action);
    } catch (const DbError &e) {
        if (!action || !connection.CommitUnknown(action)) {
            // Found not stored: the same as a link lost before the commit.
            if (Connection::IsConnectionLost(e.Code()))
                throw DbError(e.Code(), e.Message() + QStringLiteral("\rNada foi gravado; tente de novo quando o "
                                                                     "servidor responder."));
            throw;
        }
        g_kept.insert(action, Kept{action, target, result});
        throw DbError(e.Code(), e.Message() + QStringLiteral("\rAo repetir, o sistema confere antes se ela já foi "
                                                             "gravada, e nada é gravado duas vezes."));
    }
}

} // namespace data
