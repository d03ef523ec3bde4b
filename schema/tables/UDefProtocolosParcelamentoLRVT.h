// Declaration of table `protocolos_parcelamentos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProtocolosParcelamento();
TChaveEstrangeira *GetChaveFk1ProtocolosParcelamentosPessoas();
