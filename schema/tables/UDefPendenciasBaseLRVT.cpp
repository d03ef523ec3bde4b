/*
 * Builds the standalone definition of `pendencias_base`, a numbered list of mandatory
 * descriptions, and returns it newly allocated.
 */
#include "UDefPendenciasBaseLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaPendenciasBase()
{
    auto *t = new TTabela(1);
    t->Nome = "pendencias_base";
    t->AddCampo("idPendenciaBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    return t;
}
