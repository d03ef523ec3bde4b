// Declaration of table `empresa`.
#pragma once

class TTabela;

TTabela *GetTabelaEmpresa();
