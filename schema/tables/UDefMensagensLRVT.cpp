/*
 * Builds the definition of `mensagens`, one row per message from one user to another, and returns
 * it as a newly allocated object.
 */
#include "UDefMensagensLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaMensagens()
{
    auto *t = new TTabela(1);
    t->Nome = "mensagens";
    t->AddCampo("IdMsg", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // No foreign key is attached for either user column, so the database does not check these ids
    // itself.
    t->AddCampo("UsrFrom", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("UsrTo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("Subject", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("Msg", TTipo::tpString, 255, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("DtSend", TTipo::tpString, 12, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("DtReceive", TTipo::tpString, 12, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
