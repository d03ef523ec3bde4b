// Declaration of table `alvaras_pendencias`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaAlvaraPendencias();
TChaveEstrangeira *GetChaveFkAlvarasPendenciasAlvaras();
