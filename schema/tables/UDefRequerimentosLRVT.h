// Declaration of table `requerimentos`.
#pragma once

class TTabela;

TTabela *GetTabelaRequerimentos();
