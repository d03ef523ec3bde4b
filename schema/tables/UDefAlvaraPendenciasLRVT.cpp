/*
 * Declares the pending items of a permit and their foreign key to alvaras, which the table owns.
 */
#include "UDefAlvaraPendenciasLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaAlvaraPendencias()
{
    auto *t = new TTabela(1);
    t->Nome = "alvaras_pendencias";
    t->AddCampo("idAlvara", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // The item number completes the primary key, so permits 3 and 4 can both have an item 1.
    t->AddCampo("idItem", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPendenciaBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkAlvarasPendenciasAlvaras());
    return t;
}

TChaveEstrangeira *GetChaveFkAlvarasPendenciasAlvaras()
{
    // Pending items do not outlive their permit, and since permits go with their client, deleting
    // a client clears them too.
    return NovaChave("fk_alvaras_pendencias_alvaras", "alvaras", "alvaras_pendencias", TOption::Cascade,
                     TOption::Cascade, {{"idAlvara", "idAlvara"}});
}
