/*
 * Describes the table that logs the steps of an instalment protocol, with the operator behind each
 * step. The table function adds the columns, then appends two foreign keys built by the functions
 * below it: one to the protocol, one to the operator. The caller receives a newly allocated table
 * on each call.
 */
#include "UDefProtocolosParcelamentoHistoricoLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamentoHistorico()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos_historico";
    t->AddCampo("idProtocoloParcelamentoHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true,
                "");
    // Must keep the integer type and sign of the parent's idProtocoloParcelamento, or InnoDB
    // refuses the foreign key. The history's own key is a BigInt, but that does not affect this
    // column.
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Emitidos; 2: NaCentral; 3: Em trânsito; 4: Entregue; 5: Recusado; 6: Fechado; 7: NaoEncontrado");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosProtocolosParcelamentosHistorico());
    t->ChavesEstrangeiras.append(GetChaveFkOperadoresProtocolosParcelamentosHistorico());
    return t;
}

// Both options are Cascade, so deleting a protocol deletes its history and a changed id is carried
// into these rows.
TChaveEstrangeira *GetChaveFkProtocolosParcelamentosProtocolosParcelamentosHistorico()
{
    return NovaChave("fk_protocolosParcelamentos_protocolosParcelamentosHistorico", "protocolos_parcelamentos",
                     "protocolos_parcelamentos_historico", TOption::Cascade, TOption::Cascade,
                     {{"idProtocoloParcelamento", "idProtocoloParcelamento"}});
}

// Unlike the key to the protocol, one of the two options here is NoAction.
TChaveEstrangeira *GetChaveFkOperadoresProtocolosParcelamentosHistorico()
{
    return NovaChave("fk_operadores_protocolosParcelamentosHistorico", "acesso_operadores",
                     "protocolos_parcelamentos_historico", TOption::NoAction, TOption::Cascade,
                     {{"idOperador", "idOperador"}});
}
