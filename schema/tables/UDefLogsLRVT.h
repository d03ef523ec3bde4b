// Declaration of table `logs`.
#pragma once

class TTabela;

TTabela *GetTabelaLogs();
