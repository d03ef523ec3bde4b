/*
 * Declares the menu entries kept for each operator at menu level, with a foreign key to
 * acesso_operadores that the table owns.
 */
#include "UDefAcessoMenusLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaAcessoMenus()
{
    auto *t = new TTabela(1);
    t->Nome = "acesso_menu";
    // The primary key ends at the menu, without the form that acesso_menuex adds, so each operator
    // has one row per module and menu.
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("modulo", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("menu", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("keyForm", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkMenusOperadores1());
    return t;
}

TChaveEstrangeira *GetChaveFkMenusOperadores1()
{
    return NovaChave("fk_menus_operadores1", "acesso_operadores", "acesso_menu", TOption::Cascade, TOption::Cascade,
                     {{"idOperador", "idOperador"}});
}
