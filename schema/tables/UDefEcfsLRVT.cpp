/*
 * Builds the definition of `ecfs`, whose rows belong to a person through a foreign key to
 * `pessoas`.
 */
#include "UDefEcfsLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaEcfs()
{
    auto *t = new TTabela(1);
    t->Nome = "ecfs";
    // The key is idPessoa with codCaixa, so codCaixa 1 may exist for two different persons but not
    // twice for the same one. Neither is auto-incremented; the writer supplies both.
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("codCaixa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("numSerie", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("marca", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("modelo", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Optional, and no foreign key is attached for it here.
    t->AddCampo("idCredenciada", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtLacracao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtBaixa", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasEcf1());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasEcf1()
{
    // Deleting a person who still has rows here is refused, while a change of idPessoa is carried
    // over.
    return NovaChave("fk_pessoas_ecf1", "pessoas", "ecfs", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}
