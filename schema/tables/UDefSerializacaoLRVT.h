// Declaration of table `serializacao`.
#pragma once

class TTabela;

TTabela *GetTabelaSerializacao();
