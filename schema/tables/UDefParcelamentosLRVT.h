// Declaration of table `parcelamentos`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaParcelamentos();
// Both keys are already attached to the definition that the table function returns.
TChaveEstrangeira *GetChaveFk1PessoaParcelamentos();
TChaveEstrangeira *GetChaveFk1TipoParcelamentoParcelamentos();
