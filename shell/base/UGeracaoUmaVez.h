// A generation an operator starts from a button (taxes, obligations,
// protocols), in one transaction. The generators skip what is generated
// already, so a run sent again never stores twice; but a run whose commit
// answer was lost is asked about first, so that one found stored for the
// same target tells its own count rather than the nothing a second run would
// find to do.
//
//     TGeracaoUmaVez geracao(c, FGeracao, windowTitle()); // throws while not known
//     ...ask what to generate...
//     if (const auto feitos = geracao.Gravada(alvo)) ...tell *feitos...
//     else feitos = geracao.Gerar(alvo, [&] { return ...; });
#pragma once

#include "ActionCommit.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

class TGeracaoUmaVez
{
public:
    // Asks the server what the action's run of unknown outcome did; while
    // that is still not known, throws saying that nothing was sent again.
    TGeracaoUmaVez(data::Connection &aConexao, QObject &aAcao, const QString &aLegenda);

    // The earlier run's count when it was found stored for aAlvo.
    std::optional<int> Gravada(const QString &aAlvo) const;
    // The earlier run was found stored (for whatever target).
    bool AnteriorGravada() const { return FAntes.Stored; }
    // aGerar in one transaction, committed as the action's run for aAlvo
    // (another workstation's conflict: the whole run again); then an earlier
    // run found not stored for another target is named, to be done again.
    int Gerar(const QString &aAlvo, const std::function<int()> &aGerar);
    // The operator gave up: an earlier run found not stored is named.
    void Desistir() const;

private:
    data::Connection &FConexao;
    QObject &FAcao;
    QString FLegenda;
    data::EarlierCommit FAntes;
};

// Both steps for a target known before the run: the earlier run's count when
// it was stored for aAlvo, else this run's.
int GerarUmaVez(data::Connection &aConexao, QObject &aAcao, const QString &aAlvo, const QString &aLegenda,
                const std::function<int()> &aGerar);
