// Declaration of table `setores_por_pessoa`.
#pragma once

// Only pointers are declared below, so full definitions are unnecessary.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaSetoresPorPessoa();
TChaveEstrangeira *GetChaveFkPessoasPessoa1();
TChaveEstrangeira *GetChaveFkFuncionarioPessoa2();
