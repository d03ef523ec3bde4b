// Declaration of table `aditivos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAditivos();
TChaveEstrangeira *GetChaveFkAditivosPessoas1();
