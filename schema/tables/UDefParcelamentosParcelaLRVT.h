// Declaration of table `parcelamentos_parcela`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaParcelamentosParcela();
// This key leads to the owner; the next two are optional links, since their columns accept NULL.
TChaveEstrangeira *GetChaveFk1ParcelamentosImpostosParcelamentosParcela();
TChaveEstrangeira *GetChaveFk1ParcelamentosParcelaAcervo();
TChaveEstrangeira *GetChaveFk1FuncionarioParcelamentosParcela();
