/*
 * Builds the definition of `laudo_paf_ecfs` and attaches its foreign key to `pessoas`.
 */
#include "UDefLaudoPAFEcfLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaLaudoPAFEcf()
{
    auto *t = new TTabela(1);
    t->Nome = "laudo_paf_ecfs";
    // Must match the type of pessoas.idPessoa, which the foreign key refers to.
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("numLaudo", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, true, "");
    t->AddCampo("desenvolvedora", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtValidade", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasPAFEcf1());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasPAFEcf1()
{
    // A person who still has a report here cannot be deleted, but a changed idPessoa is carried
    // into this table.
    return NovaChave("fk_pessoas_PAFEcf1", "pessoas", "laudo_paf_ecfs", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}
