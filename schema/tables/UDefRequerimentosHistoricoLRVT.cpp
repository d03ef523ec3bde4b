/*
 * Describes the log of what happened to each requerimento and which operator recorded it. The
 * table function lists the columns and then collects two foreign keys from the functions below,
 * one to `requerimentos` and one to `acesso_operadores`.
 */
#include "UDefRequerimentosHistoricoLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaRequerimentosHistorico()
{
    auto *t = new TTabela(1);
    t->Nome = "requerimentos_historico";
    t->AddCampo("idRequerimentoHistorico", TTipo::tpBigInt, 15, 0, "", false, TObrigatoriedade::AutoInc, true, "");
    // Matches idRequerimento in `requerimentos` in type and sixth argument. InnoDB needs the same
    // integer size and sign on both sides, so change them together.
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

// Deleting a requerimento deletes its history as well, since both actions cascade.
TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoRequerimentos()
{
    return NovaChave("fk1_requerimentosHistorico_requerimentos", "requerimentos", "requerimentos_historico",
                     TOption::Cascade, TOption::Cascade, {{"idRequerimento", "idRequerimento"}});
}

TChaveEstrangeira *GetChaveFk1RequerimentosHistoricoOperadores()
{
    return NovaChave("fk1_requerimentosHistorico_operadores", "acesso_operadores", "requerimentos_historico",
                     TOption::NoAction, TOption::Cascade, {{"idOperador", "idOperador"}});
}
