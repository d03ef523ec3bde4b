// Declaration of table `setores_por_operador`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaSetoresPorOperador();
TChaveEstrangeira *GetChaveFkOperadoresSetores1();
