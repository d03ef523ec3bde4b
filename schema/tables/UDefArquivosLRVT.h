// Declaration of table `arquivos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaArquivos();
TChaveEstrangeira *GetChaveFkArquivoProcessosHistorico();
