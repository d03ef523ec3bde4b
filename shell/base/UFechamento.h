// Closing a form from outside: its owner (a list whose record form is open)
// or the main window closing it. A record form then asks about its pending
// edit before it goes; closed by its own Salvar or Cancelar it does not.
#pragma once

class QWidget;

// Closes the form as from outside; false when it stays open.
bool FecharPorFora(QWidget *aForm);
// Whether the close under way of the form came through FecharPorFora.
bool FechandoPorFora(const QWidget *aForm);
