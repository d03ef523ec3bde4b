/*
 * Defines the single instalments of one taxed part of an agreement. A row belongs to its
 * `parcelamentos_impostos` row and may also point to an `acervo` entry and to the operator who
 * settled it. The three key functions are called by the table function, which returns the complete
 * definition.
 */
#include "UDefParcelamentosParcelaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentosParcela()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos_parcela";
    t->AddCampo("idParcelamentoParcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idParcelamentoImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    // May be NULL, in which case the foreign key to `acervo` is not checked; a value must exist
    // there.
    t->AddCampo("codAcervo", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("parcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtVencimento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("valor", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    // NULL is allowed here and in the settlement columns below, so an instalment can be stored
    // before it is paid.
    t->AddCampo("dtPagamento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The default 0 applies when an insert omits the amount, but an explicit NULL is still
    // accepted, so readers must cope with both.
    t->AddCampo("vMulta", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vJuros", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vPago", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idOperadorBaixa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtBaixa", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosImpostosParcelamentosParcela());
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosParcelaAcervo());
    t->ChavesEstrangeiras.append(GetChaveFk1FuncionarioParcelamentosParcela());
    return t;
}

// The owning relation: both actions cascade, so instalments disappear with their
// `parcelamentos_impostos` row.
TChaveEstrangeira *GetChaveFk1ParcelamentosImpostosParcelamentosParcela()
{
    return NovaChave("fk1_parcelamentos_impostos_parcelamentos_parcela", "parcelamentos_impostos",
                     "parcelamentos_parcela", TOption::Cascade, TOption::Cascade,
                     {{"idParcelamentoImposto", "idParcelamentoImposto"}});
}

TChaveEstrangeira *GetChaveFk1ParcelamentosParcelaAcervo()
{
    return NovaChave("fk1_parcelamentosParcela_acervo", "acervo", "parcelamentos_parcela", TOption::NoAction,
                     TOption::Cascade, {{"codAcervo", "codAcervo"}});
}

// The column pair is parent first, child second: `idOperador` in `acesso_operadores` is matched
// with `idOperadorBaixa` here. Swapping them would name columns that the tables do not have.
TChaveEstrangeira *GetChaveFk1FuncionarioParcelamentosParcela()
{
    return NovaChave("fk1_funcionario_parcelamentosParcela", "acesso_operadores", "parcelamentos_parcela",
                     TOption::NoAction, TOption::Cascade, {{"idOperador", "idOperadorBaixa"}});
}
