/*
 * Describes the `tipo_parcelamento` table, a numbered list of descriptions with no foreign keys;
 * descricao is required but not declared unique.
 */
#include "UDefTipoParcelamento.h"

#include "UTabela.h"

TTabela *GetTabelaTipoParcelamento()
{
    auto *t = new TTabela(1);
    t->Nome = "tipo_parcelamento";
    t->AddCampo("idTipoParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    return t;
}
