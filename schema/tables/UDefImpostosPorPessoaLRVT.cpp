/*
 * Builds the definition of `impostos_por_pessoa`, a pure link table between `impostos` and
 * `pessoas` with a foreign key to each.
 */
#include "UDefImpostosPorPessoaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "impostos_por_pessoa";
    // Both columns form the key, so a tax is linked to a person at most once and a repeated insert
    // fails.
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkImpostosImpostosPorPessoa());
    t->ChavesEstrangeiras.append(GetChaveFkPessoaImpostosPorPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkImpostosImpostosPorPessoa()
{
    // Deleting a tax drops its links to persons; the persons remain.
    return NovaChave("fk_impostos_impostosPorPessoa", "impostos", "impostos_por_pessoa", TOption::Cascade,
                     TOption::Cascade, {{"idImposto", "idImposto"}});
}

TChaveEstrangeira *GetChaveFkPessoaImpostosPorPessoa()
{
    // Deleting a person drops that person's links; the taxes remain.
    return NovaChave("fk_pessoa_impostosPorPessoa", "pessoas", "impostos_por_pessoa", TOption::Cascade,
                     TOption::Cascade, {{"idPessoa", "idPessoa"}});
}
