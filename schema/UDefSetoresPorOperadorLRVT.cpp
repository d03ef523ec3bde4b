/*
 * Declares setores_por_operador, which assigns sectors to operators, identified by the pair
 * idOperador and idSetor, and appends its foreign key to setores.
 */
#include "UDefSetoresPorOperadorLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaSetoresPorOperador()
{
    auto *t = new TTabela(1);
    t->Nome = "setores_por_operador";
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idSetor", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("processos", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkOperadoresSetores1());
    return t;
}

TChaveEstrangeira *GetChaveFkOperadoresSetores1()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_operadores_setores1";
    fk->TabelaMestre = "setores";
    fk->TabelaDetalhe = "setores_por_operador";
    // A sector still assigned to an operator cannot be deleted; its assignments have to be removed
    // first. A changed idSetor is carried over.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idSetor";
    fk->Par->CampoDetalhe = "idSetor";
    return fk;
}
