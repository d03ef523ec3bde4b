// Declaration of table `mala_direta`.
#pragma once

class TTabela;

TTabela *GetTabelaMalaDireta();
