/*
 * Describes impostos_por_pessoa, a pure link table with no data besides the two ids. Its builder
 * appends one foreign key towards impostos and one towards pessoas, so both masters must exist
 * before a link can be inserted.
 */
#include "UDefImpostosPorPessoaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "impostos_por_pessoa";
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkImpostosImpostosPorPessoa());
    t->ChavesEstrangeiras.append(GetChaveFkPessoaImpostosPorPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkImpostosImpostosPorPessoa()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_impostos_impostosPorPessoa";
    fk->TabelaMestre = "impostos";
    fk->TabelaDetalhe = "impostos_por_pessoa";
    // Deleting an imposto silently clears it from the pessoas that had it; parcelamentos_impostos,
    // by contrast, refuses the delete while it still refers to the imposto.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idImposto";
    fk->Par->CampoDetalhe = "idImposto";
    return fk;
}

TChaveEstrangeira *GetChaveFkPessoaImpostosPorPessoa()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_pessoa_impostosPorPessoa";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "impostos_por_pessoa";
    // Deleting a pessoa drops its links here and leaves the impostos rows in place.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}
