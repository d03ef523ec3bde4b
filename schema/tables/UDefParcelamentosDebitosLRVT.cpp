/*
 * Defines `parcelamentos_debitos` as a child of `parcelamentos_impostos`. The table function fills
 * in the columns, then calls the key function and attaches its result, so the caller gets one
 * object with its relation in place.
 */
#include "UDefParcelamentosDebitosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentosDebitos()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos_debitos";
    t->AddCampo("idParcelamentoDebito", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idParcelamentoImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtInicio", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtFim", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    // Precision 10 with 2 decimals leaves room for amounts up to 99,999,999.99.
    t->AddCampo("valor", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("vMulta", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("vJuros", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    // Unlike the three amounts above, this one accepts NULL; the default 0 applies only when an
    // insert omits the column.
    t->AddCampo("vEncargos", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosImpostosParcelamentosDebitos());
    return t;
}

// Both actions cascade, so deleting a `parcelamentos_impostos` row also deletes its rows here.
TChaveEstrangeira *GetChaveFk1ParcelamentosImpostosParcelamentosDebitos()
{
    return NovaChave("fk1_parcelamentos_impostos_parcelamentos_debitos", "parcelamentos_impostos",
                     "parcelamentos_debitos", TOption::Cascade, TOption::Cascade,
                     {{"idParcelamentoImposto", "idParcelamentoImposto"}});
}
