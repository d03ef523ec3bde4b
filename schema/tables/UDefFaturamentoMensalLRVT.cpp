/*
 * Builds the definition of `faturamento_mensal`, which keeps amounts per company and period, and
 * attaches its foreign key to `pessoas`.
 */
#include "UDefFaturamentoMensalLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaFaturamentoMensal()
{
    auto *t = new TTabela(1);
    t->Nome = "faturamento_mensal";
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true,
                "ID da empresa (cliente pessoa juridica)");
    // Part of the key with idEmpresa, and a full date: the 1st and the 15th of one month count as
    // two different rows, so writers must settle on one day per month.
    t->AddCampo("mesCompetencia", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("dtLancamento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The five amounts hold up to 99999999.99 and default to 0, but still accept an explicit null,
    // which sums and comparisons must handle.
    t->AddCampo("vCompras", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vVendas", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vServicos", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vSefaz", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vContabilidade", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs", TTipo::tpText, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1FaturamentoMensalPessoas());
    return t;
}

TChaveEstrangeira *GetChaveFk1FaturamentoMensalPessoas()
{
    // idEmpresa refers to pessoas.idPessoa. A person with billing rows cannot be deleted.
    return NovaChave("fk1_faturamentoMensal_pessoas", "pessoas", "faturamento_mensal", TOption::NoAction,
                     TOption::Cascade, {{"idPessoa", "idEmpresa"}});
}
