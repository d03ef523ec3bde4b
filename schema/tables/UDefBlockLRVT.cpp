/*
 * Builds the definition of `block`, whose single column, serial, is its key.
 */
#include "UDefBlockLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaBlock()
{
    auto *t = new TTabela(1);
    t->Nome = "block";
    t->AddCampo("serial", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    return t;
}
