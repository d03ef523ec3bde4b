/*
 * Describes which employee looks after a person and in which sector, with foreign keys to
 * `pessoas` and `acesso_operadores`.
 */
#include "UDefSetoresPorPessoaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaSetoresPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "setores_por_pessoa";
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    // Not part of the key: person 5 with employee 3 has one row, so a second sector for that pair
    // replaces the first instead of adding a row.
    t->AddCampo("idSetor", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idFuncionario", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasPessoa1());
    t->ChavesEstrangeiras.append(GetChaveFkFuncionarioPessoa2());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasPessoa1()
{
    return NovaChave("fk_pessoas_pessoa1", "pessoas", "setores_por_pessoa", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}

TChaveEstrangeira *GetChaveFkFuncionarioPessoa2()
{
    // The column names differ: idOperador belongs to the parent, idFuncionario to this table.
    return NovaChave("fk_funcionario_Pessoa2", "acesso_operadores", "setores_por_pessoa", TOption::NoAction,
                     TOption::Cascade, {{"idOperador", "idFuncionario"}});
}
