// Printing a list's grid: A4 landscape, 12.7 mm margins, the title centred in
// the page header, the column captions on grey at the top of every page and
// the page number in the footer, shown first in a print preview. The one place
// to switch when the report engine's grid printer takes over.
#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QTableView;

// Shows the preview of the grid's rows as the operator sees them (visible
// columns in their order and proportions).
void ImprimirGrade(const QTableView &aGrade, const QString &aTitulo);

// Draws the grid on the printer's pages.
void DesenharGrade(QPrinter &aPrinter, const QTableView &aGrade, const QString &aTitulo);

// How the preview is shown: given the prepared printer and the drawing. The
// program shows a print preview dialog; tests print to a file.
using TExibirPrevia = std::function<void(QPrinter &aPrinter, const std::function<void(QPrinter *)> &aDesenhar)>;
// Installs a way to show it; an empty one restores the dialog.
void SetExibirPrevia(TExibirPrevia aExibir);
