/*
 * Describes obrigacoes_por_regime, the counterpart of obrigacoes_por_pessoa that links
 * processos_base rows to fiscal regimes instead of pessoas. Its builder attaches a foreign key for
 * each side, so a link to a missing process or regime is rejected.
 */
#include "UDefObrigacoesPorRegimeLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaObrigacoesPorRegime()
{
    auto *t = new TTabela(1);
    t->Nome = "obrigacoes_por_regime";
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idRegimeFiscal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorRegimeProcessosBase());
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorRegimeRegimesFiscais());
    return t;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeProcessosBase()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_obrigacoes_por_regime_processos_base";
    fk->TabelaMestre = "processos_base";
    fk->TabelaDetalhe = "obrigacoes_por_regime";
    // If base process 4 is linked to regimes 1 and 2, deleting it removes both links and keeps the
    // regimes.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProcessoBase";
    fk->Par->CampoDetalhe = "idProcessoBase";
    return fk;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeRegimesFiscais()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_obrigacoes_por_regime_regimesFiscais";
    fk->TabelaMestre = "regimes_fiscais";
    fk->TabelaDetalhe = "obrigacoes_por_regime";
    // Deleting a regime clears its links both here and in impostos_por_regime, since both tables
    // cascade from regimes_fiscais.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idRegimeFiscal";
    fk->Par->CampoDetalhe = "idRegimeFiscal";
    return fk;
}
