// Declaration of table `impostos_gerados`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaImpostosGerados();
// GetTabelaImpostosGerados already appends all five keys below; calling one of these directly
// builds a separate object.
TChaveEstrangeira *GetChaveFk1PessoaImpostosGerados();
TChaveEstrangeira *GetChaveFk1ImpostosImpostosGerados();
TChaveEstrangeira *GetChaveFk1FuncionarioImpostosGerados();
TChaveEstrangeira *GetChaveFk1ImpostosGeradosAcervo();
TChaveEstrangeira *GetChaveFk1ParcelamentosDebitosImpostosGerados();
