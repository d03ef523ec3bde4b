/*
 * Describes the parent table that the items and history tables refer to through idRequerimento.
 */
#include "UDefRequerimentosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaRequerimentos()
{
    auto *t = new TTabela(1);
    t->Nome = "requerimentos";
    t->AddCampo("idRequerimento", TTipo::tpBigInt, 15, 0, "", false, TObrigatoriedade::AutoInc, true, "");
    // May be NULL, and no foreign key is attached to it in this declaration.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Indica o cliente ao qual pretencem os documentos.");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
