/*
 * Builds the definition of `impostos_por_regime`, a link table between `impostos` and
 * `regimes_fiscais` with a foreign key to each.
 */
#include "UDefImpostosPorRegimeLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosPorRegime()
{
    auto *t = new TTabela(1);
    t->Nome = "impostos_por_regime";
    // Both columns form the key, so a tax can belong to several regimes but is listed once in
    // each.
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idRegimeFiscal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkImpostosImpostosPorRegime());
    t->ChavesEstrangeiras.append(GetChaveFkImpostosRegimesFiscais());
    return t;
}

TChaveEstrangeira *GetChaveFkImpostosImpostosPorRegime()
{
    // Deleting a tax removes it from the regimes that list it.
    return NovaChave("fk_impostos_impostosPorRegime", "impostos", "impostos_por_regime", TOption::Cascade,
                     TOption::Cascade, {{"idImposto", "idImposto"}});
}

TChaveEstrangeira *GetChaveFkImpostosRegimesFiscais()
{
    // Despite its name, this key runs from `impostos_por_regime` to `regimes_fiscais`; deleting a
    // regime removes its links and keeps the taxes.
    return NovaChave("fk_impostos_regimesFiscais", "regimes_fiscais", "impostos_por_regime", TOption::Cascade,
                     TOption::Cascade, {{"idRegimeFiscal", "idRegimeFiscal"}});
}
