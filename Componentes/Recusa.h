// An edit refusing what it holds: the operator is told why and the focus
// comes back to it with its text selected, the text kept for correction.
#pragma once

#include <QString>

class QWidget;

// In a box captioned with the form's title (a save stopped at the edit).
void RecusarComCaixa(QWidget *controle, const QString &texto);
// With the balloon when the edit is left; the focus returns once the event
// that took it is done.
void RecusarComBalao(QWidget *controle, const QString &texto);
