/*
 * Declares protocolos_parcelamentos_guia, a link table that pairs a protocol with an instalment
 * and has no columns beyond the two ids. Both ids carry the same key flag, so the pair identifies
 * the row rather than a number of its own. The table builder appends one foreign key for each
 * side.
 */
#include "UDefProtocolosParcelamentosGuiaLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamentosGuia()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos_guia";
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idParcelamentoParcela", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosGuiaProtocolosParcelamentos());
    t->ChavesEstrangeiras.append(GetChaveFkProtocolosParcelamentosGuiaParcelamentosParcela());
    return t;
}

TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaProtocolosParcelamentos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_protocolosParcelamentosGuia_protocolosParcelamentos";
    fk->TabelaMestre = "protocolos_parcelamentos";
    fk->TabelaDetalhe = "protocolos_parcelamentos_guia";
    // A link row means nothing without its protocol, so it goes when the protocol goes; the key to
    // parcelamentos_parcela does the same for the instalment side.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProtocoloParcelamento";
    fk->Par->CampoDetalhe = "idProtocoloParcelamento";
    return fk;
}

TChaveEstrangeira *GetChaveFkProtocolosParcelamentosGuiaParcelamentosParcela()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_protocolosParcelamentosGuia_parcelamentosParcela";
    fk->TabelaMestre = "parcelamentos_parcela";
    fk->TabelaDetalhe = "protocolos_parcelamentos_guia";
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idParcelamentoParcela";
    fk->Par->CampoDetalhe = "idParcelamentoParcela";
    return fk;
}
