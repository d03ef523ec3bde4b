// Declaration of table `tipo_parcelamento`.
#pragma once

class TTabela;

TTabela *GetTabelaTipoParcelamento();
