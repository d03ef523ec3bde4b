// Every test runs with the watch over the program's waits for the operator:
// a wait (a prompt, a modal dialog, the event loop about to block) that
// begins while the data module's connection holds an uncommitted write fails
// the running test, naming the statement and the wait.
#pragma once

namespace testsupport
{

// Makes such a wait a failure of the running test (the test entry does it).
void FalharAoEsperarComEscrita();

// For its scope a test's own write stands for another window's work left
// pending on purpose (to show that a form neither commits nor rolls it back):
// the waits meanwhile are not failures.
class EscritaDeOutraJanela
{
public:
    EscritaDeOutraJanela();
    ~EscritaDeOutraJanela();
    EscritaDeOutraJanela(const EscritaDeOutraJanela &) = delete;
    EscritaDeOutraJanela &operator=(const EscritaDeOutraJanela &) = delete;
};

} // namespace testsupport
