/*
 * Builds the definition of `classificacao`, a lookup table with an auto-incremented key.
 */
#include "UDefClassificacao.h"

#include "UTabela.h"

TTabela *GetTabelaClassificacao()
{
    auto *t = new TTabela(2);
    t->Nome = "classificacao";
    t->AddCampo("idClassificacao", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // corLetra and corRealce are stored as integers and accept null, so readers must cope with
    // either being unset.
    t->AddCampo("corLetra", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("corRealce", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
