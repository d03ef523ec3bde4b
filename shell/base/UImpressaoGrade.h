// Printing a list's grid: the report engine's grid printout (A4 landscape,
// title, column titles, page numbers), shown in its preview. The one place
// the lists print through.
#pragma once

#include <QString>

class QTableView;

// Shows the preview of the grid's rows as the operator sees them (visible
// columns in their order and proportions); an empty grid only says so.
void ImprimirGrade(const QTableView &aGrade, const QString &aTitulo);
