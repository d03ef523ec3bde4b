/*
 * Builds the definition of `cnaes`.
 */
#include "UDefCnaesLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaCnaes()
{
    auto *t = new TTabela(1);
    t->Nome = "cnaes";
    // Not auto-incremented, so whoever inserts a row must supply idCnae as well as the required
    // descricao.
    t->AddCampo("idCnae", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("descricao", TTipo::tpString, 170, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    return t;
}
