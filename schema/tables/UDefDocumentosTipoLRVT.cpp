/*
 * Builds the definition of `documentos_tipo`.
 */
#include "UDefDocumentosTipoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaDocumentosTipo()
{
    auto *t = new TTabela(1);
    t->Nome = "documentos_tipo";
    // Referenced by `documentos`, so its type must stay equal to that of idDocumentoTipo there,
    // tpBigInt in both.
    t->AddCampo("idDocumentoTipo", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
