// Declaration of table `block`.
#pragma once

class TTabela;

TTabela *GetTabelaBlock();
