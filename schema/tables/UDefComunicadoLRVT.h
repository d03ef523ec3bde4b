// Declaration of table `comunicados`.
#pragma once

class TTabela;

TTabela *GetTabelaComunicado();
