/*
 * Declares the filing places, keyed by a text code that the operator supplies instead of a number.
 * Generated taxes refer to codAcervo by foreign key, so its name and type cannot change here
 * alone.
 */
#include "UDefAcervoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaAcervo()
{
    auto *t = new TTabela(1);
    t->Nome = "acervo";
    t->AddCampo("codAcervo", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("descricao", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("ativo", TTipo::tpString, 1, 0, "S", false, TObrigatoriedade::Nulo, false, "S: Sim, N: Não");
    t->AddCampo("tipo", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Predio, 2: sala, 3: estante, 4: prateleira, 5: caixa");
    return t;
}
