/*
 * Defines a link table that pairs base processes with people. The table function adds the two
 * columns, then calls both key functions and attaches their results, so the returned object
 * already carries its relations.
 */
#include "UDefObrigacoesPorPessoaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaObrigacoesPorPessoa()
{
    auto *t = new TTabela(1);
    t->Nome = "obrigacoes_por_pessoa";
    // Both columns are flagged as key, so the pair is what must be unique: (7, 3) and (7, 4) can
    // coexist, a second (7, 3) cannot.
    t->AddCampo("idProcessoBase", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorPessoaProcessosBase());
    t->ChavesEstrangeiras.append(GetChaveFkObrigacoesPorPessoaPessoa());
    return t;
}

TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaProcessosBase()
{
    return NovaChave("fk_obrigacoes_por_pessoa_processos_base", "processos_base", "obrigacoes_por_pessoa",
                     TOption::Cascade, TOption::Cascade, {{"idProcessoBase", "idProcessoBase"}});
}

// Both actions cascade: deleting a person removes the links, not the base processes.
TChaveEstrangeira *GetChaveFkObrigacoesPorPessoaPessoa()
{
    return NovaChave("fk_obrigacoes_por_pessoa_pessoa", "pessoas", "obrigacoes_por_pessoa", TOption::Cascade,
                     TOption::Cascade, {{"idPessoa", "idPessoa"}});
}
