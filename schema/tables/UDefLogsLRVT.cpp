/*
 * Builds an in-memory definition of `logs`, with no foreign key or index attached, and hands the
 * newly allocated object to the caller.
 */
#include "UDefLogsLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaLogs()
{
    auto *t = new TTabela(1);
    t->Nome = "logs";
    t->AddCampo("APPLICATIONID", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("IDUSER", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("MSG", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Stored as text of 14 characters, so the database compares and sorts it as text.
    t->AddCampo("DATA", TTipo::tpString, 14, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("NIVEL", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
