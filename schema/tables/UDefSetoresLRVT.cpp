/*
 * Describes the `setores` table, a plain list of numbered names that `setores_por_operador` refers
 * to by idSetor.
 */
#include "UDefSetoresLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaSetores()
{
    auto *t = new TTabela(1);
    t->Nome = "setores";
    t->AddCampo("idSetor", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("nome", TTipo::tpString, 25, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    return t;
}
