// Shared ground of the shell's form tests: the office schema created once per
// test executable by the system's own schema engine, the data module connected
// to it, and a main window with its MDI area behind the form opener.
#pragma once

#include "TestDatabase.h"

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QMdiArea;
class QTableView;
class QWidget;

namespace formteste
{

// Creates everything on the first call; DM1 and MDI point at it afterwards.
void Preparar();
// A connection of the test's own to the office database.
std::unique_ptr<data::Connection> Conectar();
// The same through the second workstation's server (node 2 of a cluster when
// the tests run on one, the same server otherwise).
std::unique_ptr<data::Connection> ConectarSegundo();
// Runs statements on a connection of the test and commits them.
void Rodar(const QStringList &sqls);
// One value read on a connection of the test.
QVariant Valor(const QString &sql);
QMdiArea *Area();

// For its scope the data module works on the office's own account (the user
// given), with only the rights the start-up check asks for on its database;
// afterwards it is back on the test's account and the user is gone.
class ContaDoEscritorio : public testsupport::ContaDoEscritorio
{
public:
    explicit ContaDoEscritorio(const QString &aUsuario);
};
// Handles pending events, the deferred deletes of released forms included.
void Processar();
// Presses a key where the operator's keys go: the focused control of the form
// (the form itself when nothing in it has the focus).
void Tecla(QWidget *aForm, int aTecla, Qt::KeyboardModifiers aMods = Qt::NoModifier);
// Types into a grid's cell as an operator does: F2, the whole text replaced,
// Enter. Answers the cell's editor when it stayed open (the text refused),
// else null; null too when the cell opened no editor.
QLineEdit *DigitarNaCelula(QTableView *aGrade, int aLinha, int aColuna, const QString &aTexto);

} // namespace formteste
