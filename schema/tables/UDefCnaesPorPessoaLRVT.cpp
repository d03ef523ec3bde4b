/*
 * Builds the definition of `cnaes_por_pessoa`, which links `cnaes` to `pessoas` through one
 * foreign key to each.
 */
#include "UDefCnaesPorPessoaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaCnaesPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "cnaes_por_pessoa";
    // idCnae and idPessoa form the key together, so the same pair cannot be stored twice, even
    // with different dtAdicao and dtRemocao.
    t->AddCampo("idCnae", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("dtAdicao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtRemocao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkCnaesCnaesPorPessoa());
    t->ChavesEstrangeiras.append(GetChaveFkPessoasCnaesPorPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkCnaesCnaesPorPessoa()
{
    // Deleting a `cnaes` row removes its links here and leaves the linked `pessoas` rows alone.
    return NovaChave("fk_cnaes_cnaesPorPessoa", "cnaes", "cnaes_por_pessoa", TOption::Cascade, TOption::Cascade,
                     {{"idCnae", "idCnae"}});
}

TChaveEstrangeira *GetChaveFkPessoasCnaesPorPessoa()
{
    // The same from the other side: deleting a person removes that person's links, while the
    // `cnaes` rows stay.
    return NovaChave("fk_pessoas_cnaesPorPessoa", "pessoas", "cnaes_por_pessoa", TOption::Cascade, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}
