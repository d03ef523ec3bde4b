// Declaration of table `impostos`.
#pragma once

class TTabela;

TTabela *GetTabelaImpostos();
