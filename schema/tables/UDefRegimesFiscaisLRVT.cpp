/*
 * Describes the `regimes_fiscais` table, which has columns but no foreign keys or extras, so the
 * helper header UDefApoio.h is not needed.
 */
#include "UDefRegimesFiscaisLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaRegimesFiscais()
{
    auto *t = new TTabela(1);
    t->Nome = "regimes_fiscais";
    t->AddCampo("idRegimeFiscal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("nome", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpString, 2, 0, "", false, TObrigatoriedade::Nulo, false,
                "F: Federal, E: Estadual, M: Municipal, P: Pessoal");
    // Twelve digits with two decimals reach 9999999999.99, while the six digits of pMininoVenda
    // stop at 9999.99.
    t->AddCampo("limite", TTipo::tpDecimal, 12, 2, "0.00", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("pMininoVenda", TTipo::tpDecimal, 6, 2, "0.00", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vArquivoMagnetico", TTipo::tpDecimal, 12, 2, "0.00", true, TObrigatoriedade::Nulo, false, "");
    return t;
}
