// Declaration of table `cnaes`.
#pragma once

class TTabela;

TTabela *GetTabelaCnaes();
