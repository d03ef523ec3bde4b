// Declaration of table `protocolos_historico`.
#pragma once

// Only pointers appear in these signatures, so incomplete types are enough here.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProtocolosHistorico();
TChaveEstrangeira *GetChaveFk1ProtocolosProtocolosHistorico();
TChaveEstrangeira *GetChaveFkOperadoresProtocolosHistorico();
