/*
 * Describes the table that keeps a free-text configuration per module, operator, form and object.
 * Apart from the automatic id every column accepts null, and no index or foreign key is declared,
 * so rows may repeat a combination.
 */
#include "uDefConfigForm.h"

#include "UTabela.h"

TTabela *GetTabelaConfigForm()
{
    auto *t = new TTabela(5);
    t->Nome = "config_form";
    t->AddCampo("idConfigForm", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("modulo", TTipo::tpString, 6, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("form", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("objeto", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("config", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
