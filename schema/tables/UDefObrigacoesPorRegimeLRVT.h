// Declaration of table `obrigacoes_por_regime`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaObrigacoesPorRegime();
// Both results are already attached by the table function; each further call allocates another key
// object.
TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeProcessosBase();
TChaveEstrangeira *GetChaveFkObrigacoesPorRegimeRegimesFiscais();
