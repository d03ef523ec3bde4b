// Declaration of table `faixa_preco`.
#pragma once

class TTabela;
class TExtras;

TTabela *GetTabelaFaixaPreco();
TExtras *GetExtraFaixaPrecoPercentual();
