// The ways the link drops at an action's own COMMIT, as the table each
// action's test walks (PonteCortada cuts it): the server stored the commit
// and its answer was lost, or the COMMIT never reached it; with a new
// session at once, or with none until the operator tries again, so that
// nobody knows yet. And the presses an operator makes after such an error.
#pragma once

#include "PonteCortada.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport
{

struct CorteNoCommit {
    const char *Nome;
    PonteCortada::Corte Como;
    bool SemSessao; // no session can be had until the press after the cut's
    bool Gravou() const { return Como == PonteCortada::Corte::DepoisDaResposta; }
};

inline constexpr CorteNoCommit CortesNoCommit[] = {
    {"gravado, a resposta perdida", PonteCortada::Corte::DepoisDaResposta, false},
    {"o servidor nada recebeu", PonteCortada::Corte::AntesDoServidor, false},
    {"gravado, sem sessão até a tentativa seguinte", PonteCortada::Corte::DepoisDaResposta, true},
    {"nada recebido, sem sessão até a tentativa seguinte", PonteCortada::Corte::AntesDoServidor, true},
};

// The presses of one action through aCaso's cut, as an operator makes them
// after an error: the first with the link cut at the action's commit that
// writes; with SemSessao a second while still no session can be had; then,
// the server back, one more when the first did not end the action. aApertar
// answers what the operator read (an error's text); each press's, in order.
QStringList ApertarAteGravar(PonteCortada &aPonte, const CorteNoCommit &aCaso,
                             const std::function<QString()> &aApertar);

// Checks those texts: stored and reconnected, nothing is said; otherwise the
// first says in Portuguese what happened and what to do (undone: try again;
// not known yet: the next try checks first), a press without a session says that nothing
// was sent again, and the last press says nothing of a lost link.
void ConferirAvisos(const CorteNoCommit &aCaso, const QStringList &aTextos);

// A workstation's own connection, with aModelo's parameters, through the
// bridge; connected.
std::unique_ptr<data::Connection> PelaPonteCortada(const PonteCortada &aPonte, const data::Connection &aModelo);

// An action run directly: the text of the error it threw, empty when none.
QString TextoDoErro(const std::function<void()> &aAcao);

} // namespace testsupport
