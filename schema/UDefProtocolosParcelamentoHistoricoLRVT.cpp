/*
 * Declares the table protocolos_parcelamentos_historico and its two foreign keys as in-memory
 * objects. The table builder adds the columns, then calls the two key builders and appends their
 * results, so one call yields the whole definition. Each call allocates new objects and keeps no
 * pointer to them, so the caller receives the table together with its keys.
 */
#include "UDefProtocolosParcelamentoHistoricoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamentoHistorico()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos_historico";
    t->AddCampo("idProtocoloParcelamentoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true,
                "");
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Emitidos; 2: NaCentral; 3: Em trânsito; 4: Entregue; 5: Recusado; 6: Fechado; 7: NaoEncontrado");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Both columns used by these keys, idProtocoloParcelamento and idOperador, are declared above
    // under the same spelling that the key builders write into CampoDetalhe; renaming one means
    // changing both places.
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosProtocolosParcelamentosHistorico());
    t->ChavesEstrangeiras.append(GetChaveFkOperadoresProtocolosParcelamentosHistorico());
    return t;
}

TChaveEstrangeira *GetChaveFkProtocolosParcelamentosProtocolosParcelamentosHistorico()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_protocolosParcelamentos_protocolosParcelamentosHistorico";
    fk->TabelaMestre = "protocolos_parcelamentos";
    fk->TabelaDetalhe = "protocolos_parcelamentos_historico";
    // Deleting a protocol takes its history rows with it.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProtocoloParcelamento";
    fk->Par->CampoDetalhe = "idProtocoloParcelamento";
    return fk;
}

TChaveEstrangeira *GetChaveFkOperadoresProtocolosParcelamentosHistorico()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_operadores_protocolosParcelamentosHistorico";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "protocolos_parcelamentos_historico";
    // Unlike the protocol key, this one does not cascade deletes: history must not vanish along
    // with an operator.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idOperador";
    return fk;
}
