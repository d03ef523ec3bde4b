// Declaration of table `processos_itens`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaProcessosItens();
TChaveEstrangeira *GetChaveFk1ProcessosItensProcessos();
