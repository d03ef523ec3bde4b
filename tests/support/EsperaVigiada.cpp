/*
 * Turns a wait that begins with a write pending into a failure of the running test. The handler
 * stays installed until EscritaDeOutraJanela replaces it with an empty one for its scope.
 */
#include "EsperaVigiada.h"

#include "EsperaOperador.h"

#include <gtest/gtest.h>

namespace testsupport
{

namespace
{

void Falhar(const ui::EsperaComEscrita &e)
{
    QString t = QStringLiteral("A write is left pending on the main connection while the program waits for the "
                               "operator; every action must commit or roll back whole before control returns "
                               "(ask before writing).\n  statement: ") +
                e.Escrita.Primeiro;
    if (e.Escrita.Comandos > 1)
        t += QStringLiteral("\n  (%1 statements wrote; the last: %2)").arg(e.Escrita.Comandos).arg(e.Escrita.Ultimo);
    t += QStringLiteral("\n  wait began at: ") + e.Espera + QStringLiteral("\n  window: ") + e.Janela;
    // The failure does not end the test, so its later checks still run.
    ADD_FAILURE() << t.toStdString();
}

} // namespace

void FalharAoEsperarComEscrita()
{
    ui::AoEsperarComEscrita(Falhar);
}

EscritaDeOutraJanela::EscritaDeOutraJanela()
{
    ui::AoEsperarComEscrita({});
}

EscritaDeOutraJanela::~EscritaDeOutraJanela()
{
    // Installs the failing handler outright, whatever was installed before the scope began.
    FalharAoEsperarComEscrita();
}

} // namespace testsupport
