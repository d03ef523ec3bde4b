// Declaration of table `requerimentos_historico`.
#pragma once

// Pointers to incomplete types are valid, so no include is needed.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaRequerimentosHistorico();
TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoRequerimentos();
TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoOperadores();
