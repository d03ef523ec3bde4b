/*
 * Describes parcelamentos_parcela, the lowest level of the parcelamentos chain, where each
 * installment has a due date, an amount and its payment data. The builder appends three foreign
 * keys: one makes installments follow their parcelamentos_impostos row, while the ones to acervo
 * and acesso_operadores protect the rows they point to.
 */
#include "UDefParcelamentosParcelaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentosParcela()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos_parcela";
    t->AddCampo("idParcelamentoParcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Leads to the parcelamento only through parcelamentos_impostos; a query for the pessoa has to
    // join both upper tables.
    t->AddCampo("idParcelamentoImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    // Null means no link to acervo, and the foreign key then checks nothing; a non-null code must
    // exist there.
    t->AddCampo("codAcervo", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("parcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtVencimento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("valor", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    // Null is allowed, unlike dtVencimento, so an installment can be stored before it is paid.
    t->AddCampo("dtPagamento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // This column and the next two start at 0 but also accept null, and in SQL a sum such as valor
    // + vMulta + vJuros becomes null if one part is null.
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

TChaveEstrangeira *GetChaveFk1ParcelamentosImpostosParcelamentosParcela()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_parcelamentos_impostos_parcelamentos_parcela";
    fk->TabelaMestre = "parcelamentos_impostos";
    fk->TabelaDetalhe = "parcelamentos_parcela";
    // Last step of the cascade: deleting a parcelamento removes its imposto rows, and this key
    // removes their installments.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idParcelamentoImposto";
    fk->Par->CampoDetalhe = "idParcelamentoImposto";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ParcelamentosParcelaAcervo()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_parcelamentosParcela_acervo";
    fk->TabelaMestre = "acervo";
    fk->TabelaDetalhe = "parcelamentos_parcela";
    // An acervo row that an installment refers to cannot be deleted, but a change of its code is
    // carried over to the installment.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "codAcervo";
    fk->Par->CampoDetalhe = "codAcervo";
    return fk;
}

TChaveEstrangeira *GetChaveFk1FuncionarioParcelamentosParcela()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_funcionario_parcelamentosParcela";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "parcelamentos_parcela";
    // Keeps an operator recorded on an installment from being deleted.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    // The column names differ on purpose of the pair: idOperadorBaixa here holds a value of
    // idOperador in acesso_operadores.
    fk->Par->CampoDetalhe = "idOperadorBaixa";
    return fk;
}
