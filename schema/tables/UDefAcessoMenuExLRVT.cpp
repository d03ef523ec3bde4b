/*
 * Declares the menu entries kept for each operator down to the single form, with a foreign key to
 * acesso_operadores that the table owns.
 */
#include "UDefAcessoMenuExLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaAcessoMenuEx()
{
    auto *t = new TTabela(1);
    t->Nome = "acesso_menuex";
    // Operator, module, menu and form together form the primary key, so one menu can have several
    // rows as long as nomeForm differs; keyForm is outside the key.
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("modulo", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("menu", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("nomeForm", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("keyForm", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkMenusexOperadores1());
    return t;
}

TChaveEstrangeira *GetChaveFkMenusexOperadores1()
{
    // An operator's rows here go when the operator is deleted.
    return NovaChave("fk_menusex_operadores1", "acesso_operadores", "acesso_menuex", TOption::Cascade, TOption::Cascade,
                     {{"idOperador", "idOperador"}});
}
