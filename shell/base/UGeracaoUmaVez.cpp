/*
 * Runs a generation and commits its count together with its target, so a later start can return
 * that count instead of generating again. The earlier run's outcome is read once, at construction,
 * and the other methods compare against it.
 */
#include "UGeracaoUmaVez.h"

#include "Transaction.h"
#include "UMensagem.h"

TGeracaoUmaVez::TGeracaoUmaVez(data::Connection &aConexao, QObject &aAcao, const QString &aLegenda)
    : FConexao(aConexao), FAcao(aAcao), FLegenda(aLegenda), FAntes(data::AskEarlierCommit(aConexao, &aAcao))
{
}

std::optional<int> TGeracaoUmaVez::Gravada(const QString &aAlvo) const
{
    if (FAntes.Stored && FAntes.Target == aAlvo)
        return FAntes.Result.toInt();
    return std::nullopt;
}

int TGeracaoUmaVez::Gerar(const QString &aAlvo, const std::function<int()> &aGerar)
{
    int gerados = 0;
    data::RepetirEmConflito(FConexao, [&] {
        data::Transaction transacao(FConexao);
        // Assigned, not added: a repeat after a conflict replaces the failed attempt's count.
        gerados = aGerar();
        data::CommitAction(FConexao, &FAcao, aAlvo, gerados);
        transacao.Release();
    });
    // A lost run for this same target has just been redone; only another target's still needs the
    // warning.
    if (FAntes.Target != aAlvo)
        Desistir();
    return gerados;
}

void TGeracaoUmaVez::Desistir() const
{
    if (FAntes.Lost)
        ExibirMensagem(QStringLiteral("A geração anterior (%1) não foi gravada: gere-a de novo.").arg(FAntes.Target),
                       FLegenda, ui::MbIconWarning);
}

int GerarUmaVez(data::Connection &aConexao, QObject &aAcao, const QString &aAlvo, const QString &aLegenda,
                const std::function<int()> &aGerar)
{
    TGeracaoUmaVez geracao(aConexao, aAcao, aLegenda);
    // Tests the optional, not the number: a stored count of 0 also returns here.
    if (const std::optional<int> feitos = geracao.Gravada(aAlvo))
        return *feitos;
    return geracao.Gerar(aAlvo, aGerar);
}
