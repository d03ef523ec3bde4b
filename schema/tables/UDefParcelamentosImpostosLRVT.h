// Declaration of table `parcelamentos_impostos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaParcelamentosImpostos();
// The first key leads to the owning `parcelamentos` row, the second to the tax.
TChaveEstrangeira *GetChaveFk1ParcelamentosParcelamentosImpostos();
TChaveEstrangeira *GetChaveFk1ImpostosParcelamentosImpostos();
