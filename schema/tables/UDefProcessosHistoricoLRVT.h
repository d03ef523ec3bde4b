// Declaration of table `processos_historico`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProcessosHistorico();
// The process owns the history rows; the operator is only referred to.
TChaveEstrangeira *GetChaveFkProcessosHistoricoProcessos();
TChaveEstrangeira *GetChaveFkProcessosHistoricoOperadores();
