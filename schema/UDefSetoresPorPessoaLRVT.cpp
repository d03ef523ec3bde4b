/*
 * Declares setores_por_pessoa, which records the employee in charge of a person for a sector, with
 * foreign keys to pessoas and acesso_operadores.
 */
#include "UDefSetoresPorPessoaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaSetoresPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "setores_por_pessoa";
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // idSetor is outside the key, which is made of idPessoa and idFuncionario: one such pair can
    // hold one sector.
    t->AddCampo("idSetor", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idFuncionario", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasPessoa1());
    t->ChavesEstrangeiras.append(GetChaveFkFuncionarioPessoa2());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasPessoa1()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_pessoas_pessoa1";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "setores_por_pessoa";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}

TChaveEstrangeira *GetChaveFkFuncionarioPessoa2()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_funcionario_Pessoa2";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "setores_por_pessoa";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    // The two ends have different names here: idFuncionario holds an idOperador value from
    // acesso_operadores.
    fk->Par->CampoDetalhe = "idFuncionario";
    return fk;
}
