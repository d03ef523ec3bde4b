// Declaration of table `regimes_fiscais`.
#pragma once

class TTabela;

TTabela *GetTabelaRegimesFiscais();
