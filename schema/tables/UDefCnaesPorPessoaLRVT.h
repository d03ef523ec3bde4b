// Declaration of table `cnaes_por_pessoa`.
#pragma once

// GetTabelaCnaesPorPessoa attaches both keys itself, so its caller must not append them again.
class TTabela;
class TChaveEstrangeira;

TTabela *GetTabelaCnaesPorPessoa();
TChaveEstrangeira *GetChaveFkCnaesCnaesPorPessoa();
TChaveEstrangeira *GetChaveFkPessoasCnaesPorPessoa();
