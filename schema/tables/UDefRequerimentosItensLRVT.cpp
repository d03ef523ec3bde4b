/*
 * Describes the lines of a requerimento, each known by its parent's id plus an item number. One
 * foreign key, appended after the columns, ties the lines to `requerimentos` with Cascade for both
 * actions, so they go when the parent is deleted.
 */
#include "UDefRequerimentosItensLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaRequerimentosItens()
{
    auto *t = new TTabela(1);
    t->Nome = "requerimentos_itens";
    t->AddCampo("idRequerimento", TTipo::tpBigInt, 0, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    // Not auto-increment, so the writer supplies the number. It must be unique only within its
    // requerimento: item 1 can exist under both 7 and 8.
    t->AddCampo("idItem", TTipo::tpInteger, 0, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idDocumento", TTipo::tpBigInt, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1RequerimentosItensRequerimentos());
    return t;
}

TChaveEstrangeira *GetChaveFk1RequerimentosItensRequerimentos()
{
    return NovaChave("fk1_requerimentosItens_requerimentos", "requerimentos", "requerimentos_itens", TOption::Cascade,
                     TOption::Cascade, {{"idRequerimento", "idRequerimento"}});
}
