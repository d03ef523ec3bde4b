/*
 * Describes obrigacoes_por_pessoa, which links rows of processos_base to pessoas and holds only
 * the two ids. The table builder calls both key builders and appends their results, so the
 * description is complete when it is returned.
 */
#include "UDefObrigacoesPorPessoaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaObrigacoesPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "obrigacoes_por_pessoa";
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorPessoaProcessosBase());
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorPessoaPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaProcessosBase()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_obrigacoes_por_pessoa_processos_base";
    fk->TabelaMestre = "processos_base";
    fk->TabelaDetalhe = "obrigacoes_por_pessoa";
    // Deleting a base process withdraws it from the pessoas linked to it; the pessoas themselves
    // are untouched.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProcessoBase";
    fk->Par->CampoDetalhe = "idProcessoBase";
    return fk;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaPessoa()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_obrigacoes_por_pessoa_pessoa";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "obrigacoes_por_pessoa";
    // Deleting a pessoa clears its links here, provided no other key stops the delete, as the one
    // on laudo_paf_ecfs does while a laudo exists.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}
