/*
 * Describes parcelamentos_impostos, the middle level between parcelamentos and
 * parcelamentos_parcela: one row per imposto entry of a parcelamento, with its own generated id.
 * The builder appends two foreign keys that treat deletes differently, one following the
 * parcelamento and the other protecting the imposto.
 */
#include "UDefParcelamentosImpostosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentosImpostos()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos_impostos";
    // Installment rows refer to this generated id, not to the parcelamento and imposto ids.
    t->AddCampo("idParcelamentoImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("qtdeParcelas", TTipo::tpInteger, 1, 0, "1", true, TObrigatoriedade::NaoNulo, false, "");
    // Ten digits with two decimals leave eight before the point, so the largest amount is
    // 99999999.99.
    t->AddCampo("valorParcelado", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::NaoNulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosParcelamentosImpostos());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosParcelamentosImpostos());
    return t;
}

TChaveEstrangeira *GetChaveFk1ParcelamentosParcelamentosImpostos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_parcelamentos_parcelamentos_impostos";
    fk->TabelaMestre = "parcelamentos";
    fk->TabelaDetalhe = "parcelamentos_impostos";
    // Also passes the delete on, because parcelamentos_parcela cascades from this table in turn.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idParcelamento";
    fk->Par->CampoDetalhe = "idParcelamento";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ImpostosParcelamentosImpostos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_impostos_parcelamentos_impostos";
    fk->TabelaMestre = "impostos";
    fk->TabelaDetalhe = "parcelamentos_impostos";
    // An imposto used in any parcelamento cannot be deleted; changing its id is still allowed and
    // is carried over.
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idImposto";
    fk->Par->CampoDetalhe = "idImposto";
    return fk;
}
