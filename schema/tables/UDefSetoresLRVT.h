// Declaration of table `setores`.
#pragma once

class TTabela;

TTabela *GetTabelaSetores();
