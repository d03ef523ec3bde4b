/*
 * Describes laudo_paf_ecfs, whose rows belong to a pessoa through the foreign key appended by the
 * table builder.
 */
#include "UDefLaudoPAFEcfLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaLaudoPAFEcf()
{
    auto *t = new TTabela(1);
    t->Nome = "laudo_paf_ecfs";
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("numLaudo", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("desenvolvedora", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtValidade", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasPAFEcf1());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasPAFEcf1()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_pessoas_PAFEcf1";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "laudo_paf_ecfs";
    // Unlike the link tables that cascade from pessoas, this key blocks the delete: while a laudo
    // refers to pessoa 8, MySQL refuses to delete that pessoa. The laudos have to be removed
    // first.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}
