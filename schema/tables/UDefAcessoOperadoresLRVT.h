// Declaration of table `acesso_operadores`.
#pragma once

class TTabela;

TTabela *GetTabelaAcessoOperadores();
