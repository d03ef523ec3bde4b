// Declaration of table `processos_base`.
#pragma once

class TTabela;

TTabela *GetTabelaProcessosBase();
