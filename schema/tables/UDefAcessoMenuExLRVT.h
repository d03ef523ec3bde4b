// Declaration of table `acesso_menuex`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAcessoMenuEx();
TChaveEstrangeira *GetChaveFkMenusexOperadores1();
