// Declaration of table `classificacao`.
#pragma once

class TTabela;

TTabela *GetTabelaClassificacao();
