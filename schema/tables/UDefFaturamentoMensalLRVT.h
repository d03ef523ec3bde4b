// Declaration of table `faturamento_mensal`.
#pragma once

class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaFaturamentoMensal();
TChaveEstrangeira *GetChaveFk1FaturamentoMensalPessoas();
