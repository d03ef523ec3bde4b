// Declaration of table `impostosgerados_por_protocolo`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaImpostosGeradosPorProtocolo();
// Both keys are already appended by the table function; a direct call builds another object.
TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloProtocolos();
TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloImpostosGerados();
