/*
 * Describes parcelamentos, the top of a three-level chain that continues in parcelamentos_impostos
 * and parcelamentos_parcela. The table builder defines the columns and appends a foreign key to
 * pessoas and one to tipo_parcelamento. Both id columns behind those keys are mandatory, so a
 * parcelamento needs an existing pessoa and type when it is inserted.
 */
#include "UDefParcelamentosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentos()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos";
    t->AddCampo("idParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idTipoParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    // The last argument spells out the stored codes; without a value the row starts as "A", Ativo.
    // The column accepts null, so readers can meet a row with no status.
    t->AddCampo("situacao", TTipo::tpString, 1, 0, "A", false, TObrigatoriedade::Nulo, false,
                "A: Ativo; L: Liquidado; R: Rescindido; C: Cancelado");
    t->AddCampo("dtParcelamento", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("codParcelamento", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Defaults to 0, Boleto.
    t->AddCampo("tipoPagamento", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Boleto; 1: Débito em Conta");
    t->ChavesEstrangeiras.append(GetChaveFk1PessoaParcelamentos());
    t->ChavesEstrangeiras.append(GetChaveFk1TipoParcelamentoParcelamentos());
    return t;
}

TChaveEstrangeira *GetChaveFk1PessoaParcelamentos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_pessoa_parcelamentos";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "parcelamentos";
    // Deleting a pessoa takes its parcelamentos along, and the cascades below them remove the
    // imposto rows and their installments too.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}

TChaveEstrangeira *GetChaveFk1TipoParcelamentoParcelamentos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_tipo_parcelamento_parcelamentos";
    fk->TabelaMestre = "tipo_parcelamento";
    fk->TabelaDetalhe = "parcelamentos";
    // A type still in use cannot be deleted, so removing a type never erases parcelamentos.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idTipoParcelamento";
    fk->Par->CampoDetalhe = "idTipoParcelamento";
    return fk;
}
