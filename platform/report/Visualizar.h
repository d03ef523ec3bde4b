// Showing and printing reports: the modal preview (with export to every
// format) and printing through the system's printers.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace rpt
{

class Report;

// Shows the modal preview over the main window, as large as it, the page
// fitting its width; the operator prints or exports from it.
void Visualizar(Report &report, QWidget *parent = nullptr);
// What Visualizar does instead of the dialog (tests write a file); empty
// restores the dialog.
void SetVisualizador(std::function<void(Report &)> visualizador);

// Prints on the named printer (the default one when empty); throws
// std::runtime_error when the printer cannot be used.
void Imprimir(Report &report, const QString &impressora = QString());

} // namespace rpt
