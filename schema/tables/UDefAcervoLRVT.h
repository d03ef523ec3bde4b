// Declaration of table `acervo`.
#pragma once

class TTabela;

TTabela *GetTabelaAcervo();
