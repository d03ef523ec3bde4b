/*
 * Defines a link table that pairs base processes with tax regimes. The two columns together form
 * its key, and the table function attaches both relations before it returns the newly allocated
 * definition.
 */
#include "UDefObrigacoesPorRegimeLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaObrigacoesPorRegime()
{
    auto *t = new TTabela(1);
    t->Nome = "obrigacoes_por_regime";
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Part of the key with the column above: one base process can serve several regimes, but each
    // pair is stored once.
    t->AddCampo("idRegimeFiscal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorRegimeProcessosBase());
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorRegimeRegimesFiscais());
    return t;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeProcessosBase()
{
    return NovaChave("fk_obrigacoes_por_regime_processos_base", "processos_base", "obrigacoes_por_regime",
                     TOption::Cascade, TOption::Cascade, {{"idProcessoBase", "idProcessoBase"}});
}

// Both actions cascade, so a deleted regime takes its links along and leaves the base processes in
// place.
TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeRegimesFiscais()
{
    return NovaChave("fk_obrigacoes_por_regime_regimesFiscais", "regimes_fiscais", "obrigacoes_por_regime",
                     TOption::Cascade, TOption::Cascade, {{"idRegimeFiscal", "idRegimeFiscal"}});
}
