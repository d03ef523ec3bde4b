// Declaration of table `marcas_gravacao`.
#pragma once

class TTabela;

TTabela *GetTabelaMarcasGravacao();
