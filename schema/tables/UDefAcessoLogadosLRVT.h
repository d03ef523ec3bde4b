// Declaration of table `acesso_logados`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAcessoLogados();
TChaveEstrangeira *GetChaveFkLoginsOperadores1();
