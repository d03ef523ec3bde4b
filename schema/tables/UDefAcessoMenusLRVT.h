// Declaration of table `acesso_menu`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAcessoMenus();
TChaveEstrangeira *GetChaveFkMenusOperadores1();
