// Declaration of table `alvaras`.
#pragma once

class TTabela;
class TChaveEstrangeira;
class TExtras;

TTabela *GetTabelaAlvaras();
TChaveEstrangeira *GetChaveFkAlvarasPessoas();
TExtras *GetExtraAlvarasStatus();
