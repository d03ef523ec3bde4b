/*
 * Builds the description of alvaras_pendencias, with its foreign key to alvaras attached before
 * the table is returned.
 */
#include "UDefAlvaraPendenciasLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaAlvaraPendencias()
{
    auto *t = new TTabela(1);
    t->Nome = "alvaras_pendencias";
    t->AddCampo("idAlvara", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idItem", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPendenciaBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkAlvarasPendenciasAlvaras());
    return t;
}

TChaveEstrangeira *GetChaveFkAlvarasPendenciasAlvaras()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_alvaras_pendencias_alvaras";
    fk->TabelaMestre = "alvaras";
    fk->TabelaDetalhe = "alvaras_pendencias";
    // Rows here live no longer than their alvara: deleting alvara 12 deletes the rows with
    // idAlvara 12.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    // The pair is added before Par is used, because both column names are written through it.
    fk->AddPar();
    fk->Par->CampoMestre = "idAlvara";
    fk->Par->CampoDetalhe = "idAlvara";
    return fk;
}
