/*
 * Builds the definition of `faixa_preco` and attaches the extra that widens percentual in
 * databases where it has two decimals.
 */
#include "UDefFaixaPrecoLRVT.h"

#include "UDefApoio.h"
#include "UTabela.h"

TTabela *GetTabelaFaixaPreco()
{
    auto *t = new TTabela(3);
    t->Nome = "faixa_preco";
    t->AddCampo("idFaixaPreco", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("descricao", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Nine digits with four after the point, so values reach 99999.9999. Type and default must
    // agree with the ALTER in the extra below.
    t->AddCampo("percentual", TTipo::tpDecimal, 9, 4, "0.0000", false, TObrigatoriedade::Nulo, false, "");
    t->Extras.append(GetExtraFaixaPrecoPercentual());
    return t;
}

// Bands created with two decimals are brought to four.
TExtras *GetExtraFaixaPrecoPercentual()
{
    // Once the script has run the scale reads 4, no longer equals "2", and the ALTER is not
    // repeated.
    TExtras *e = NovoExtra(TOrdemExecucao::oeDepoisDasFK, ConsultaColuna("NUMERIC_SCALE", "faixa_preco", "percentual"),
                           "NUMERIC_SCALE", "2");
    AddScript(e, {"ALTER TABLE `:schema`.`faixa_preco`", "  MODIFY `percentual` DECIMAL(9, 4) DEFAULT '0.0000'"});
    return e;
}
