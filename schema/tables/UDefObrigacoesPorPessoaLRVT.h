// Declaration of table `obrigacoes_por_pessoa`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaObrigacoesPorPessoa();
// The table function already attaches both keys; appending them again would duplicate them.
TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaProcessosBase();
TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaPessoa();
