// The check lists of the regime forms: catalogue items "[07] NOME" read from
// the database, ticked by code, and read back as items with their ticks.
#pragma once

#include "URegimesFiscais.h"

#include <QSet>

class TCheckListBoxEx;

// Replaces the items by one per row of the SELECT (id first, name second).
void PreencherLista(TCheckListBoxEx *aLista, data::Connection &c, const QString &aSql);
// Ticks every item whose code is in the set (other ticks stay).
void MarcarCodigos(TCheckListBoxEx *aLista, const QSet<qint64> &aCodigos);
void DesmarcarTodos(TCheckListBoxEx *aLista);
TItensMarcados ItensDaLista(const TCheckListBoxEx *aLista);
// The first column of every row, as codes.
QSet<qint64> CodigosDe(data::Connection &c, const QString &aSql);
