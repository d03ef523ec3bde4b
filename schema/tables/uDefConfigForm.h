// Declaration of table `config_form`.
#pragma once

class TTabela;

TTabela *GetTabelaConfigForm();
