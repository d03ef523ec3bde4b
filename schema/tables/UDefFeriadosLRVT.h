// Declaration of table `feriados`.
#pragma once

class TTabela;

TTabela *GetTabelaFeriados();
