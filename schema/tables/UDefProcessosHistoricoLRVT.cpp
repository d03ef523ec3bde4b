/*
 * Defines the history of `processos`: each row records who did what to a process and when. The
 * table function adds the columns, attaches the keys to the process and the operator, and adds an
 * index made for deriving a process's state from its history. The state is therefore read from
 * these rows.
 */
#include "UDefProcessosHistoricoLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProcessosHistorico()
{
    auto *t = new TTabela(2);
    t->Nome = "processos_historico";
    t->AddCampo("idProcessoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // BigInt like `idProcesso` in `processos`; MySQL refuses a foreign key between integer columns
    // of different size.
    t->AddCampo("idProcesso", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("status", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Criacao; 2: Visualizacao; 3: Encerramento; 4: Atualizacao; 5: Conferimento; 6: Auditado");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkProcessosHistoricoProcessos());
    t->ChavesEstrangeiras.append(GetChaveFkProcessosHistoricoOperadores());
    // Every list of work items derives their states from the count, the first
    // and the last row of each status: answered from this index alone.
    auto *estado = new TIndice;
    estado->Nome = QStringLiteral("ix_processosHistorico_status");
    estado->Tabela = t->Nome;
    // The order of the columns matters: the process narrows the search, the status groups its
    // rows, and the time comes last so that the first and last row of a group lie at its ends.
    estado->AddCampo(QStringLiteral("idProcesso"));
    estado->AddCampo(QStringLiteral("status"));
    estado->AddCampo(QStringLiteral("dtHrRegistro"));
    t->Indices.append(estado);
    return t;
}

TChaveEstrangeira *GetChaveFkProcessosHistoricoProcessos()
{
    return NovaChave("fk_processosHistorico_processos", "processos", "processos_historico", TOption::Cascade,
                     TOption::Cascade, {{"idProcesso", "idProcesso"}});
}

// NoAction comes first, so the history is not owned by the operator as it is by the process.
TChaveEstrangeira *GetChaveFkProcessosHistoricoOperadores()
{
    return NovaChave("fk_processosHistorico_operadores", "acesso_operadores", "processos_historico", TOption::NoAction,
                     TOption::Cascade, {{"idOperador", "idOperador"}});
}
