/*
 * Defines the middle level of the instalment tables: a row ties one tax to one `parcelamentos`
 * row, and `parcelamentos_debitos` and `parcelamentos_parcela` refer to it in turn. Both foreign
 * keys are attached before the definition is returned.
 */
#include "UDefParcelamentosImpostosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentosImpostos()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos_impostos";
    t->AddCampo("idParcelamentoImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("qtdeParcelas", TTipo::tpInteger, 1, 0, "1", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("valorParcelado", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosParcelamentosImpostos());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosParcelamentosImpostos());
    return t;
}

// Cascades fully: deleting a `parcelamentos` row deletes its rows here, and through their own
// cascading keys the debts and instalments below them.
TChaveEstrangeira *GetChaveFk1ParcelamentosParcelamentosImpostos()
{
    return NovaChave("fk1_parcelamentos_parcelamentos_impostos", "parcelamentos", "parcelamentos_impostos",
                     TOption::Cascade, TOption::Cascade, {{"idParcelamento", "idParcelamento"}});
}

// The first action is NoAction, unlike the key above: a tax is shared reference data, not the
// owner of these rows.
TChaveEstrangeira *GetChaveFk1ImpostosParcelamentosImpostos()
{
    return NovaChave("fk1_impostos_parcelamentos_impostos", "impostos", "parcelamentos_impostos", TOption::NoAction,
                     TOption::Cascade, {{"idImposto", "idImposto"}});
}
