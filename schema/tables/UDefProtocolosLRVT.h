// Declaration of table `protocolos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProtocolos();
TChaveEstrangeira *GetChaveFk1ProtocolosPessoas();
