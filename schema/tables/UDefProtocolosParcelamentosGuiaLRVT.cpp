/*
 * Describes a pure link table between instalment protocols and instalments: it has two id columns
 * and no data of its own. The table function appends one foreign key for each side, so a row can
 * exist only while both parents do.
 */
#include "UDefProtocolosParcelamentosGuiaLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamentosGuia()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos_guia";
    // Both columns are flagged as key, so the pair is unique, not each id alone: (7, 1) and (7, 2)
    // can coexist, a second (7, 1) cannot.
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idParcelamentoParcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosGuiaProtocolosParcelamentos());
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosGuiaParcelamentosParcela());
    return t;
}

// With Cascade for both actions, deleting the protocol removes its links but not the instalments
// themselves.
TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaProtocolosParcelamentos()
{
    return NovaChave("fk_protocolosParcelamentosGuia_protocolosParcelamentos", "protocolos_parcelamentos",
                     "protocolos_parcelamentos_guia", TOption::Cascade, TOption::Cascade,
                     {{"idProtocoloParcelamento", "idProtocoloParcelamento"}});
}

TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaParcelamentosParcela()
{
    return NovaChave("fk_protocolosParcelamentosGuia_parcelamentosParcela", "parcelamentos_parcela",
                     "protocolos_parcelamentos_guia", TOption::Cascade, TOption::Cascade,
                     {{"idParcelamentoParcela", "idParcelamentoParcela"}});
}
