// Declaration of table `ecfs`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaEcfs();
TChaveEstrangeira *GetChaveFkPessoasEcf1();
