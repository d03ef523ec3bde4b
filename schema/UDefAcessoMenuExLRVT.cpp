/*
 * Describes the acesso_menuex table and its link to acesso_operadores as newly allocated schema
 * objects. The table builder calls the key builder and appends the result, so the returned table
 * already carries its foreign key.
 */
#include "UDefAcessoMenuExLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaAcessoMenuEx()
{
    auto *t = new TTabela(1);
    t->Nome = "acesso_menuex";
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
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_menusex_operadores1";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "acesso_menuex";
    // Deleting an operator also deletes that operator's rows here: removing idOperador 7 drops the
    // acesso_menuex rows that hold 7.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idOperador";
    return fk;
}
