/*
 * Describes impostos_por_regime, which pairs an imposto with a fiscal regime and stores nothing
 * else. The table builder attaches both foreign keys itself, so callers get a complete description
 * from one call.
 */
#include "UDefImpostosPorRegimeLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosPorRegime()
{
    auto *t = new TTabela(1);
    t->Nome = "impostos_por_regime";
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idRegimeFiscal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkImpostosImpostosPorRegime());
    t->ChavesEstrangeiras.append(GetChaveFkImpostosRegimesFiscais());
    return t;
}

TChaveEstrangeira *GetChaveFkImpostosImpostosPorRegime()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_impostos_impostosPorRegime";
    fk->TabelaMestre = "impostos";
    fk->TabelaDetalhe = "impostos_por_regime";
    // Links vanish with their imposto: if imposto 3 is linked to regimes 1 and 2, deleting it
    // removes the rows (3,1) and (3,2), while both regimes stay.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idImposto";
    fk->Par->CampoDetalhe = "idImposto";
    return fk;
}

TChaveEstrangeira *GetChaveFkImpostosRegimesFiscais()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_impostos_regimesFiscais";
    fk->TabelaMestre = "regimes_fiscais";
    fk->TabelaDetalhe = "impostos_por_regime";
    // Here regimes_fiscais is the master, although the constraint name starts with impostos;
    // deleting a regime removes its links, not the impostos.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idRegimeFiscal";
    fk->Par->CampoDetalhe = "idRegimeFiscal";
    return fk;
}
