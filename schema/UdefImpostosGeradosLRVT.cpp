/*
 * Declares the table of generated taxes and its five foreign keys. GetTabelaImpostosGerados adds
 * the columns first and then calls one factory for each key, appending the result to the table,
 * which from then on owns it. Each factory returns a new object on every call, so a caller that
 * uses one directly must delete the key or hand it to an owner. Tables and columns are tied by
 * name alone, so a rename here has to be repeated in the keys.
 */
#include "UdefImpostosGeradosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosGerados()
{
    auto *t = new TTabela(2);
    t->Nome = "impostos_gerados";
    // Unsigned, like idImpostoGerado in impostosgerados_por_protocolo that refers to it: MySQL
    // refuses a foreign key between integers of different size or sign.
    t->AddCampo("idImpostoGerado", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // The one reference that must be filled in. The other four are nullable, and a null in them is
    // not checked against the master table, so a tax can be stored without an employee, an
    // instalment plan or a filing place.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idFuncionario", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idParcelamentoDebito", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Informa o código do parcelamento do imposto");
    t->AddCampo("ocorrencia", TTipo::tpString, 1, 0, "S", false, TObrigatoriedade::Nulo, false,
                "indica se a empresa possui o imposto a pagar na competencia informada");
    t->AddCampo("codAcervo", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("competenciaInicio", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("competenciaFim", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtGeracao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtVencimento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The amounts are declared with ten digits, two of them decimals, which gives 99999999.99 as
    // the largest value. They are also unsigned, so a negative correction does not fit in these
    // columns.
    t->AddCampo("valor", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtPagamento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vMulta", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vJuros", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vEncargos", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vPago", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idOperadorBaixa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtBaixa", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enderecoGuia", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enderecoCompl", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The masters pessoas, impostos, acesso_operadores, acervo and parcelamentos_debitos must
    // exist before these keys can be created in the database.
    t->ChavesEstrangeiras.append(GetChaveFk1PessoaImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1FuncionarioImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosAcervo());
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosDebitosImpostosGerados());
    return t;
}

TChaveEstrangeira *GetChaveFk1PessoaImpostosGerados()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_pessoa_impostosGerados";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "impostos_gerados";
    // Deleting a person takes the generated taxes along, and through the keys of
    // impostosgerados_por_protocolo their links to protocols too. The other four keys of this
    // table use NoAction instead.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    // AddPar without an argument creates the pair and points Par at it; the two lines below would
    // have nothing to fill in without this call.
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ImpostosImpostosGerados()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_impostos_impostosGerados";
    fk->TabelaMestre = "impostos";
    fk->TabelaDetalhe = "impostos_gerados";
    // NoAction makes the database refuse to delete a tax that still has generated rows, while a
    // changed idImposto is carried over to them.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idImposto";
    fk->Par->CampoDetalhe = "idImposto";
    return fk;
}

TChaveEstrangeira *GetChaveFk1FuncionarioImpostosGerados()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_funcionario_impostosGerados";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "impostos_gerados";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    // The column names differ: idFuncionario holds an idOperador of acesso_operadores. A row with
    // idFuncionario 7 needs an operator 7 there, and that operator cannot be deleted while the row
    // exists.
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idFuncionario";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosAcervo()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_impostosGerados_acervo";
    fk->TabelaMestre = "acervo";
    fk->TabelaDetalhe = "impostos_gerados";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    // The only key of this table that joins on text, so the code stored here has to equal the
    // codAcervo of an existing row in acervo.
    fk->Par->CampoMestre = "codAcervo";
    fk->Par->CampoDetalhe = "codAcervo";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ParcelamentosDebitosImpostosGerados()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_parcelamentos_debitos_impostosGerados";
    fk->TabelaMestre = "parcelamentos_debitos";
    fk->TabelaDetalhe = "impostos_gerados";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    // An instalment plan cannot be deleted while generated taxes name it; idParcelamentoDebito has
    // to be set to null or the taxes removed first.
    fk->Par->CampoMestre = "idParcelamentoDebito";
    fk->Par->CampoDetalhe = "idParcelamentoDebito";
    return fk;
}
