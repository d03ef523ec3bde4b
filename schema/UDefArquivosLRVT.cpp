/*
 * Builds the description of arquivos and ties its rows to entries of processos_historico.
 */
#include "UDefArquivosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaArquivos()
{
    auto *t = new TTabela(1);
    t->Nome = "arquivos";
    t->AddCampo("idArquivo", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Has the same tpBigInt type as the master column, since MySQL wants matching integer types on
    // both sides of a foreign key. A row with null here is not checked against the history.
    t->AddCampo("idProcessoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("nome", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("conteudo", TTipo::tpLogBlob, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkArquivoProcessosHistorico());
    return t;
}

TChaveEstrangeira *GetChaveFkArquivoProcessosHistorico()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_arquivo_processosHistorico";
    fk->TabelaMestre = "processos_historico";
    fk->TabelaDetalhe = "arquivos";
    // Deletes chain: removing a processos row removes its history, and this cascade then removes
    // the files of that history.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProcessoHistorico";
    fk->Par->CampoDetalhe = "idProcessoHistorico";
    return fk;
}
