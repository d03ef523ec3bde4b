/*
 * Describes cnaes_por_pessoa, the table that links cnaes to pessoas. The table builder obtains one
 * foreign key per side from the two functions below it and appends both, so a link row needs an
 * existing master on each side.
 */
#include "UDefCnaesPorPessoaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaCnaesPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "cnaes_por_pessoa";
    t->AddCampo("idCnae", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Both dates may be null, so a link can be stored without either of them.
    t->AddCampo("dtAdicao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtRemocao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // A row inserted without a tipo gets "N".
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkCnaesCnaesPorPessoa());
    t->ChavesEstrangeiras.append(GetChaveFkPessoasCnaesPorPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkCnaesCnaesPorPessoa()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_cnaes_cnaesPorPessoa";
    fk->TabelaMestre = "cnaes";
    fk->TabelaDetalhe = "cnaes_por_pessoa";
    // Removing a cnae removes its links but leaves the pessoas rows alone, because deletes run
    // from master to detail.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idCnae";
    fk->Par->CampoDetalhe = "idCnae";
    return fk;
}

TChaveEstrangeira *GetChaveFkPessoasCnaesPorPessoa()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_pessoas_cnaesPorPessoa";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "cnaes_por_pessoa";
    // The same holds from the other side: deleting pessoa 5 drops the links with idPessoa 5 and
    // keeps the cnaes.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}
