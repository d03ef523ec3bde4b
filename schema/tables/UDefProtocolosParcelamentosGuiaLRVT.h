// Declaration of table `protocolos_parcelamentos_guia`.
#pragma once

// Forward declarations keep UTabela.h out of files that merely pass these pointers along.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProtocolosParcelamentosGuia();
TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaProtocolosParcelamentos();
TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaParcelamentosParcela();
