/*
 * Edits a comma-separated list of ids held as text, and merges three states of such a list after
 * concurrent changes. Adding and removing work on the text items, so an item that is not a number
 * survives an edit, while the reading functions skip it.
 */
#include "UPendenciasAlvara.h"

#include "UString.h"

#include <QStringList>

namespace
{

QStringList Itens(const QString &aLista)
{
    return aLista.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

qint64 IdDoItem(const QString &aItem, bool *aOk)
{
    return aItem.trimmed().toLongLong(aOk);
}

} // namespace

QString CodigoPendencia(qint64 aId)
{
    return CompletarEsquerda(QString::number(aId), QStringLiteral("0"), 3);
}

QList<qint64> IdsPendencias(const QString &aLista)
{
    QList<qint64> ids;
    for (const QString &i : Itens(aLista)) {
        bool ok = false;
        const qint64 id = IdDoItem(i, &ok);
        if (ok)
            ids << id;
    }
    return ids;
}

bool ContemPendencia(const QString &aLista, qint64 aId)
{
    return IdsPendencias(aLista).contains(aId);
}

QString AdicionarPendencia(const QString &aLista, qint64 aId)
{
    QStringList itens = Itens(aLista);
    itens << CodigoPendencia(aId);
    return itens.join(QLatin1Char(','));
}

QString RemoverPendencia(const QString &aLista, qint64 aId)
{
    QStringList itens = Itens(aLista);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        bool ok = false;
        // A failed conversion yields 0, so without the ok test removing id 0 would take out the
        // first item that is not a number.
        if (IdDoItem(itens[i], &ok) == aId && ok) {
            itens.removeAt(i);
            break;
        }
    }
    return itens.join(QLatin1Char(','));
}

QString ListaPendencias(const QList<qint64> &aIds)
{
    QStringList itens;
    for (qint64 id : aIds)
        itens << CodigoPendencia(id);
    return itens.join(QLatin1Char(','));
}

QList<qint64> CombinarPendencias(const QList<qint64> &aGravadas, const QList<qint64> &aLidas,
                                 const QList<qint64> &aMinhas)
{
    QList<qint64> r;
    // With stored 1,2,4, read 1,2,3 and mine 1,3,5, this loop keeps 1 and 4 and drops 2, which was
    // read but is no longer in mine.
    for (qint64 id : aGravadas)
        if ((aMinhas.contains(id) || !aLidas.contains(id)) && !r.contains(id))
            r << id;
    // Continuing that example, 5 is added, giving 1,4,5; 3 stays out because it was already read,
    // so its absence from the stored list is another's removal.
    for (qint64 id : aMinhas)
        if (!aLidas.contains(id) && !r.contains(id))
            r << id;
    return r;
}
