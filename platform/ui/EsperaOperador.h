// No write waits for the operator. The program's connection never commits by
// itself, so a write still pending when the program waits for the operator
// is made durable, or erased, by whatever commits or rolls back next: another
// window's save, a list's refresh, a reminder. This watch looks at the
// connection wherever a wait begins (a message or input box, a modal dialog,
// the event loop about to block) and hands what it found to whoever set the
// action: the program writes one line to its log, the tests fail. It never
// commits nor rolls back.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace ui
{

// The writes a connection holds uncommitted, as its data layer counts them.
struct EscritaPendente {
    QString Primeiro;  // the statement that began the pending writes
    QString Ultimo;    // the latest one
    int Comandos = 0;  // how many wrote; 0: nothing pending
    quint64 Serie = 0; // changes with each new transaction
};

// A wait that began with writes pending.
struct EsperaComEscrita {
    EscritaPendente Escrita;
    QString Espera; // where the wait began
    QString Janela; // the window the operator was in
    // One line: window, statement(s) and wait.
    QString Texto() const;
};

// The connection to watch, through what it holds pending; an empty function
// stops the watch.
void VigiarEscritas(std::function<EscritaPendente()> sonda);
// Done once per pending transaction found at a wait; empty: nothing is done.
void AoEsperarComEscrita(std::function<void(const EsperaComEscrita &)> acao);
// Looks now; `espera` says which wait begins. The prompts, modal dialogs and
// the event loop call it; a wait of the program's own may too.
void VerificarEspera(const QString &espera);

// While aDono lives, aAcao is done each time the program waits for the
// operator's next step: the event loop about to block with no prompt open,
// the action the operator started having ended.
void AoVoltarAoOperador(const QObject *aDono, std::function<void()> aAcao);
// Says that the program waits for the operator now (the event loop does; a
// test that plays the operator's steps without one does it between them).
void VoltouAoOperador();

// The only questions the program may ask while an action's writes wait for
// the answer, each named with why the answer cannot come before the writes.
// None today: every form asks before it writes, and a new question belongs
// here only when that cannot be done.
enum class PerguntaNoMeioDaAcao {};

// For its scope a wait with writes pending is one of the questions above.
class PermitirEspera
{
public:
    explicit PermitirEspera(PerguntaNoMeioDaAcao pergunta);
    ~PermitirEspera();
    PermitirEspera(const PermitirEspera &) = delete;
    PermitirEspera &operator=(const PermitirEspera &) = delete;

private:
    int m_antes;
};

} // namespace ui
