/*
 * Declares requerimentos_historico, the log of what happened to a request, with its foreign keys
 * to the request and to the operator. The table builder creates the columns first and then appends
 * the keys made by the two builders below it. The row's own number and idRequerimento are both big
 * integers, while idOperador is a plain integer.
 */
#include "UDefRequerimentosHistoricoLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaRequerimentosHistorico()
{
    auto *t = new TTabela(1);
    t->Nome = "requerimentos_historico";
    t->AddCampo("idRequerimentoHistorico", TTipo::tpBigInt, 15, 0, "", false, TObrigatoriedade::AutoInc, true, "");
    // A foreign key needs matching types on both ends, so this type and idRequerimento in
    // requerimentos have to change together.
    t->AddCampo("idRequerimento", TTipo::tpBigInt, 15, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("dtHrRegistro", TTipo::tpTimeStampUp, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "1:Criado; 2: Enrege; 3:Transferido; 4:Devolvido; 5:Andamento");
    t->AddCampo("descricao", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1RequerimentosHistoricoRequerimentos());
    t->ChavesEstrangeiras.append(GetChaveFk1RequerimentosHistoricoOperadores());
    return t;
}

TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoRequerimentos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_requerimentosHistorico_requerimentos";
    fk->TabelaMestre = "requerimentos";
    fk->TabelaDetalhe = "requerimentos_historico";
    // The log follows its request: deleting the request deletes these rows, whereas the operator
    // key below blocks the delete.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idRequerimento";
    fk->Par->CampoDetalhe = "idRequerimento";
    return fk;
}

TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoOperadores()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_requerimentosHistorico_operadores";
    fk->TabelaMestre = "acesso_operadores";
    fk->TabelaDetalhe = "requerimentos_historico";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idOperador";
    fk->Par->CampoDetalhe = "idOperador";
    return fk;
}
