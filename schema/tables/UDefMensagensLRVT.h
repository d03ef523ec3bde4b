// Declaration of table `mensagens`.
#pragma once

class TTabela;

TTabela *GetTabelaMensagens();
