// Declaration of table `socios`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaSocios();
TChaveEstrangeira *GetChaveFkSociosPessoas1();
TChaveEstrangeira *GetChaveFkSociosPessoas2();
