/*
 * Declares the table of logged-in operators and its foreign key to acesso_operadores. The table
 * takes ownership of the key that the factory returns.
 */
#include "UDefAcessoLogadosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaAcessoLogados()
{
    auto *t = new TTabela(1);
    t->Nome = "acesso_logados";
    // The primary key is the login together with the operator, and neither part is numbered by the
    // database, so the writer supplies both.
    t->AddCampo("idLogin", TTipo::tpString, 38, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("modulo", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("maquina", TTipo::tpString, 50, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("data", TTipo::tpString, 14, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkLoginsOperadores1());
    return t;
}

TChaveEstrangeira *GetChaveFkLoginsOperadores1()
{
    // Both options are Cascade: deleting an operator also removes his login rows.
    return NovaChave("fk_logins_operadores1", "acesso_operadores", "acesso_logados", TOption::Cascade, TOption::Cascade,
                     {{"idOperador", "idOperador"}});
}
