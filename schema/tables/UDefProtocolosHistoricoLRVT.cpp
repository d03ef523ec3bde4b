/*
 * Defines the history of `protocolos`, in which each row records a state, the operator and the
 * time. The table function adds the columns, an index for finding the latest row of a state, and
 * the keys to the protocol and the operator. Rows follow their protocol on deletion.
 */
#include "UDefProtocolosHistoricoLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosHistorico()
{
    auto *t = new TTabela(2);
    t->Nome = "protocolos_historico";
    t->AddCampo("idProtocolosHistorico", TTipo::tpBigInt, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idProtocolo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The numeric codes are named only in the column comment, so code that writes or reads them
    // must keep to the same list.
    t->AddCampo("tipo", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1: Criacao; 2: Conferencia1; 3: Conferencia2; 4: NaCentral; 5: SaiuParaEntrega; 6: Entregue; 7: "
                "Recusado; 8: Fechado; 9: NaoEncontrado");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // A protocol's latest state and its latest delivery are read from the
    // index alone (it carries the row's id), without a visit to each row.
    auto *tipo = new TIndice;
    tipo->Nome = QStringLiteral("ix_protocolosHistorico_tipo");
    tipo->Tabela = t->Nome;
    // The loop adds the columns in the order listed, and that order is part of the design:
    // protocol, then state, then time, so the latest row of one state is the last entry of its
    // range.
    for (const char *campo : {"idProtocolo", "tipo", "dtHrRegistro"})
        tipo->AddCampo(campo);
    t->Indices.append(tipo);
    t->ChavesEstrangeiras.append(GetChaveFk1ProtocolosProtocolosHistorico());
    t->ChavesEstrangeiras.append(GetChaveFkOperadoresProtocolosHistorico());
    return t;
}

TChaveEstrangeira *GetChaveFk1ProtocolosProtocolosHistorico()
{
    return NovaChave("fk1_protocolos_protocolosHistorico", "protocolos", "protocolos_historico", TOption::Cascade,
                     TOption::Cascade, {{"idProtocolo", "idProtocolo"}});
}

// NoAction comes first, unlike the key to the protocol, so the operator does not own these rows.
TChaveEstrangeira *GetChaveFkOperadoresProtocolosHistorico()
{
    return NovaChave("fk_operadores_protocolosHistorico", "acesso_operadores", "protocolos_historico",
                     TOption::NoAction, TOption::Cascade, {{"idOperador", "idOperador"}});
}
