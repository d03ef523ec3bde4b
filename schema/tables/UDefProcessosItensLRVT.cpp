/*
 * Defines the steps of a process. Rows are keyed by process and item number together and belong to
 * their `processos` row through a cascading key, which the table function attaches before
 * returning.
 */
#include "UDefProcessosItensLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProcessosItens()
{
    auto *t = new TTabela(1);
    t->Nome = "processos_itens";
    t->AddCampo("idProcesso", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Not auto-incremented: the writer supplies the number, which need only be unique within its
    // process, so (10, 1) and (11, 1) can coexist.
    t->AddCampo("idItem", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Optional, and without a foreign key here, so the database does not check it.
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("praso", TTipo::tpInteger, 0, 0, "1", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtPrazo", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("conclusao", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProcessosItensProcessos());
    return t;
}

TChaveEstrangeira *GetChaveFk1ProcessosItensProcessos()
{
    return NovaChave("fk1_processosItens_processos", "processos", "processos_itens", TOption::Cascade, TOption::Cascade,
                     {{"idProcesso", "idProcesso"}});
}
