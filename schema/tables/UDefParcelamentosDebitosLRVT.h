// Declaration of table `parcelamentos_debitos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaParcelamentosDebitos();
TChaveEstrangeira *GetChaveFk1ParcelamentosImpostosParcelamentosDebitos();
