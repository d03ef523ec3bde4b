// The lists' grid printout: the rows of a grid (a QTableView, or any item
// model) on A4 landscape with a title, the column titles, the date and
// "Página n de N" at the foot, previewed, printed or exported like any report.
#pragma once

#include "MemTable.h"
#include "Report.h"

#include <memory>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace rpt
{

// The report and the copy of the rows it prints.
struct RelatorioGrade {
    Report Relatorio;
    data::MemTable Dados;
};

// The visible columns of the view in their on-screen order and proportions.
std::unique_ptr<RelatorioGrade> MontarRelatorioGrade(const QTableView &view, const QString &titulo);
// Every column of the model, in equal widths.
std::unique_ptr<RelatorioGrade> MontarRelatorioGrade(const QAbstractItemModel &model, const QString &titulo);

// Shows the preview of the grid; an empty grid only gets the information box
// "Não existe dados para exibir." (and false).
bool VisualizarGrade(const QTableView &view, const QString &titulo, QWidget *parent = nullptr);

} // namespace rpt
