/*
 * Builds the standalone definition of `mala_direta`, a numbered list of texts with a short
 * description, and returns it as a newly allocated object.
 */
#include "UDefMalaDiretaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaMalaDireta()
{
    auto *t = new TTabela(1);
    t->Nome = "mala_direta";
    t->AddCampo("idMalaDireta", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("texto", TTipo::tpText, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
