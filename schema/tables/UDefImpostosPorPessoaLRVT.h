// Declaration of table `impostos_por_pessoa`.
#pragma once

// GetTabelaImpostosPorPessoa attaches both keys, so they need no separate appending by its caller.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaImpostosPorPessoa();
TChaveEstrangeira *GetChaveFkImpostosImpostosPorPessoa();
TChaveEstrangeira *GetChaveFkPessoaImpostosPorPessoa();
