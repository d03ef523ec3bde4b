/*
 * Describes processos_historico, the log of entries belonging to a processos row. The builder sets
 * up the columns and appends two foreign keys: entries disappear with their process, but they hold
 * on to the operator they name. The table is in turn the master of arquivos.
 */
#include "UDefProcessosHistoricoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProcessosHistorico()
{
    auto *t = new TTabela(1);
    t->Nome = "processos_historico";
    t->AddCampo("idProcessoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Must stay tpBigInt like processos.idProcesso, because MySQL rejects a foreign key between
    // integer columns of different sizes.
    t->AddCampo("idProcesso", TTipo::tpBigInt, 0, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The codes are listed only in the column's description and the type is a plain integer, so
    // nothing in this definition rejects a value such as 9. A new code should be added to the text
    // as well.
    t->AddCampo("status", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Criacao; 2: Visualizacao; 3: Encerramento; 4: Atualizacao; 5: Conferimento; 6: Auditado");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkProcessosHistoricoProcessos());
    t->ChavesEstrangeiras.append(GetChaveFkProcessosHistoricoOperadores());
    return t;
}

TChaveEstrangeira *GetChaveFkProcessosHistoricoProcessos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_processosHistorico_processos";
    fk->TabelaMestre = "processos";
    fk->TabelaDetalhe = "processos_historico";
    // Reaches further than this table: the files in arquivos cascade from the history entries
    // deleted here.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProcesso";
    fk->Par->CampoDetalhe = "idProcesso";
    return fk;
}

TChaveEstrangeira *GetChaveFkProcessosHistoricoOperadores()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_processosHistorico_operadores";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "processos_historico";
    // An operator with history entries cannot be deleted, so the idOperador of an existing entry
    // keeps pointing to a real row.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idOperador";
    return fk;
}
