// Declaration of table `pendencias_base`.
#pragma once

class TTabela;

TTabela *GetTabelaPendenciasBase();
