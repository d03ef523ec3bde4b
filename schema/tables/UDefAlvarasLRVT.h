// Declaration of table `alvaras`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAlvaras();
TChaveEstrangeira *GetChaveFkAlvarasPessoas();
