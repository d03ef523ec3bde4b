/*
 * Builds the definition of `comunicados`, with no foreign keys attached.
 */
#include "UDefComunicadoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaComunicado()
{
    auto *t = new TTabela(1);
    t->Nome = "comunicados";
    t->AddCampo("idComunicado", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Required, yet not tied to another table by this declaration, so the writer must supply a
    // valid operator.
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtCriacao", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Null is accepted, so a message can be stored before it has a reading time.
    t->AddCampo("dtLeitura", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("mensagem", TTipo::tpText, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
