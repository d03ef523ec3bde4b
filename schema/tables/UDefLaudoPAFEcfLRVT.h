// Declaration of table `laudo_paf_ecfs`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaLaudoPAFEcf();
TChaveEstrangeira *GetChaveFkPessoasPAFEcf1();
