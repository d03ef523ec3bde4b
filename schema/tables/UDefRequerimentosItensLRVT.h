// Declaration of table `requerimentos_itens`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaRequerimentosItens();
TChaveEstrangeira *GetChaveFk1RequerimentosItensRequerimentos();
