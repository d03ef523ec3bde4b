// Declaration of table `socios_lucros`.
#pragma once

// These names are enough for the pointer types used below.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaSociosLucros();
TChaveEstrangeira *GetChaveFkSociosLucrosPessoas1();
TChaveEstrangeira *GetChaveFkSociosLucrosPessoas2();
