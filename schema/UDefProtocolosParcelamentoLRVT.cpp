/*
 * Declares the table protocolos_parcelamentos, whose auto-increment idProtocoloParcelamento
 * numbers the protocols, and links idPessoa to pessoas through one foreign key that the table
 * builder fetches and appends.
 */
#include "UDefProtocolosParcelamentoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamento()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos";
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idResponsavel", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProtocolosParcelamentosPessoas());
    return t;
}

TChaveEstrangeira *GetChaveFk1ProtocolosParcelamentosPessoas()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_protocolos_parcelamentos_pessoas";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "protocolos_parcelamentos";
    // A person still named by a protocol cannot be deleted, while a changed idPessoa is carried
    // into the protocol rows.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idPessoa";
    return fk;
}
