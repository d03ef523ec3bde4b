// Shared ground of the shell's form tests: the office schema created once per
// test executable by the system's own schema engine, the data module connected
// to it, and a main window with its MDI area behind the form opener.
#pragma once

#include "ServidorProprio.h"
#include "TestDatabase.h"

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace data
{
class Query;
}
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
// The same as another workstation has it: through the second server when the
// tests run on a cluster (its second node), else through the same one.
std::unique_ptr<data::Connection> ConectarOutroPosto();
// Runs statements on a connection of the test and commits them.
void Rodar(const QStringList &sqls);
// One value read on a connection of the test.
QVariant Valor(const QString &sql);
QMdiArea *Area();

// For its scope the data module works on the office's own account (named
// after the prefix and the process), with only the rights the start-up check
// asks for on its database; afterwards it is back on the test's account and
// the user is gone.
class ContaDoEscritorio : public testsupport::ContaDoEscritorio
{
public:
    explicit ContaDoEscritorio(const QString &aPrefixo);
};
// For its scope the data module works on a private server of the test's own,
// which the test can stop and start under a save, holding an office made by
// the schema engine; afterwards every query of the data module is closed and
// it is back on the forms' database.
class EscritorioProprio
{
public:
    EscritorioProprio();
    ~EscritorioProprio();
    EscritorioProprio(const EscritorioProprio &) = delete;
    EscritorioProprio &operator=(const EscritorioProprio &) = delete;

    // Empty when the office is ready; else why not.
    const QString &Erro() const { return FErro; }
    testsupport::ServidorProprio &Servidor() { return FServidor; }
    // A connection of the test's own to the office on that server.
    std::unique_ptr<data::Connection> Conectar() const;

private:
    testsupport::ServidorProprio FServidor;
    QString FErro;
};
// Handles pending events, the deferred deletes of released forms included.
void Processar();
// The columns of the query's current row that a reopening shows otherwise
// ("coluna: antes / reaberta"); the query is reopened on the same row. Also
// the key when the reopened rows do not hold it.
QStringList DiferencasAoReabrir(data::Query &aQuery, const QString &aChave);
// Presses a key where the operator's keys go: the focused control of the form
// (the form itself when nothing in it has the focus).
void Tecla(QWidget *aForm, int aTecla, Qt::KeyboardModifiers aMods = Qt::NoModifier);
// Types into a grid's cell as an operator does: F2, the whole text replaced,
// Enter. Answers the cell's editor when it stayed open (the text refused),
// else null; null too when the cell opened no editor.
QLineEdit *DigitarNaCelula(QTableView *aGrade, int aLinha, int aColuna, const QString &aTexto);

} // namespace formteste
