// Declaration of table `senhas`.
#pragma once

class TTabela;
class TChaveEstrangeira;
class TExtras;

TTabela *GetTabelaSenhas();
TChaveEstrangeira *GetChaveFkPessoasSenhas1();
TExtras *GetExtraSenhasSenha();
