// Declaration of table `impostos_por_regime`.
#pragma once

// GetTabelaImpostosPorRegime returns the table with both of these keys already attached.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaImpostosPorRegime();
TChaveEstrangeira *GetChaveFkImpostosImpostosPorRegime();
TChaveEstrangeira *GetChaveFkImpostosRegimesFiscais();
