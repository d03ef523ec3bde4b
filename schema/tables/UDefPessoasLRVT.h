// Declaration of table `pessoas`.
#pragma once

class TTabela;
class TChaveEstrangeira;
class TExtras;

TTabela *GetTabelaPessoas();
// One key to `cidades`, then four to `regimes_fiscais`: federal, state, municipal and personal.
TChaveEstrangeira *GetChaveFkClientesCidades1();
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal1();
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal2();
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal3();
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal4();
// Upgrades an existing table; new ones already have the wider column.
TExtras *GetExtraPessoasComplemento();
