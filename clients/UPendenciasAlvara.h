// A permit's pending items as the client record carries them: the template
// codes, each filled with zeros on the left to three digits (never cut: a
// template above 999 keeps all its digits), joined by "," without blanks.
#pragma once

#include <QList>
#include <QString>

QString CodigoPendencia(qint64 aId);
// The template ids of a list; items that are not numbers are left out.
QList<qint64> IdsPendencias(const QString &aLista);
bool ContemPendencia(const QString &aLista, qint64 aId);
// The list with the code appended.
QString AdicionarPendencia(const QString &aLista, qint64 aId);
// The list without the first item of that code.
QString RemoverPendencia(const QString &aLista, qint64 aId);
// The list as a record shows it ("001,014").
QString ListaPendencias(const QList<qint64> &aIds);

// What a save leaves in a permit whose items another workstation may have
// changed since this record read them: the stored items, less those this
// operator removed, plus those it added. One operator alone gets his list.
QList<qint64> CombinarPendencias(const QList<qint64> &aGravadas, const QList<qint64> &aLidas,
                                 const QList<qint64> &aMinhas);
