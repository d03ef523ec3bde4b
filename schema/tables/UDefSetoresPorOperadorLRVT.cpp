/*
 * Describes which sectors an operator is linked to. The pair idOperador and idSetor forms the key,
 * so an operator can have several sectors but each only once.
 */
#include "UDefSetoresPorOperadorLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaSetoresPorOperador()
{
    auto *t = new TTabela(1);
    t->Nome = "setores_por_operador";
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idSetor", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Outside the key, so one operator and sector pair holds at most one idPessoa.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("processos", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkOperadoresSetores1());
    return t;
}

// Despite the name, the parent is `setores`, matched on idSetor.
TChaveEstrangeira *GetChaveFkOperadoresSetores1()
{
    return NovaChave("fk_operadores_setores1", "setores", "setores_por_operador", TOption::NoAction, TOption::Cascade,
                     {{"idSetor", "idSetor"}});
}
