// Declaration of table `protocolos_parcelamentos_historico`.
#pragma once

// The table and key types are used only through pointers, so this header does not need UTabela.h.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProtocolosParcelamentoHistorico();
TChaveEstrangeira *GetChaveFkProtocolosParcelamentosProtocolosParcelamentosHistorico();
TChaveEstrangeira *GetChaveFkOperadoresProtocolosParcelamentosHistorico();
