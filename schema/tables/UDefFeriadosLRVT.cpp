/*
 * Builds the definition of `feriados`.
 */
#include "UDefFeriadosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaFeriados()
{
    auto *t = new TTabela(1);
    t->Nome = "feriados";
    t->AddCampo("idFeriado", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtFeriado", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Its default N goes with the default "0" of codUfCid: a row that gives neither is a national
    // holiday. For E or M, codUfCid has to be set as well.
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false,
                "N: Nacional, E: Estadual, M: Municipal");
    // Seven characters, the width of codCidade in `cidades`.
    t->AddCampo("codUfCid", TTipo::tpString, 7, 0, "0", false, TObrigatoriedade::Nulo, false,
                "Registra o código do estado/cidade do feriado e fica \"0\" zero pada feriados nacionais");
    return t;
}
