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
