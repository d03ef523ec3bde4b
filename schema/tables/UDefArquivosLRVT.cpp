/*
 * Builds the definition of `arquivos` with its foreign key to `processos_historico` already
 * attached.
 */
#include "UDefArquivosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaArquivos()
{
    auto *t = new TTabela(1);
    t->Nome = "arquivos";
    t->AddCampo("idArquivo", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Accepts null, so a file can be stored without a history entry; a value that is present must
    // exist in `processos_historico`.
    t->AddCampo("idProcessoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("nome", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("conteudo", TTipo::tpLogBlob, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkArquivoProcessosHistorico());
    return t;
}

TChaveEstrangeira *GetChaveFkArquivoProcessosHistorico()
{
    // Cascades both ways: deleting a history entry deletes its files, and a changed
    // idProcessoHistorico is carried over.
    return NovaChave("fk_arquivo_processosHistorico", "processos_historico", "arquivos", TOption::Cascade,
                     TOption::Cascade, {{"idProcessoHistorico", "idProcessoHistorico"}});
}
