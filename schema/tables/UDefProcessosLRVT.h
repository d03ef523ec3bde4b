// Declaration of table `processos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProcessos();
// The first key is for the creator, the second for the owner.
TChaveEstrangeira *GetChaveFk1ProcessosOperadores();
TChaveEstrangeira *GetChaveFk2ProcessosOperadores();
