/*
 * Passes the grid and its top-level window to the report preview.
 */
#include "UImpressaoGrade.h"

#include "ImpressaoGrade.h"

#include <QTableView>

void ImprimirGrade(const QTableView &aGrade, const QString &aTitulo)
{
    rpt::VisualizarGrade(aGrade, aTitulo, aGrade.window());
}
