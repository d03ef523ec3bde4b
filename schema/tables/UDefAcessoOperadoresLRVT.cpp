/*
 * Declares the operators, the master table of the access tables and of the employee reference in
 * generated taxes. It has no foreign key of its own, so it can be created before the tables that
 * refer to it.
 */
#include "UDefAcessoOperadoresLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaAcessoOperadores()
{
    auto *t = new TTabela(1);
    t->Nome = "acesso_operadores";
    // Numbered by the database and unsigned. The columns that refer to it, idOperador in the
    // access tables and idFuncionario in impostos_gerados, are declared as unsigned integers too
    // and have to change together with it.
    t->AddCampo("idOperador", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("nomeExibicao", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("login", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("senha", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dataExpiracao", TTipo::tpString, 10, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("userExpired", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("userDaySun", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("email", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("operadorMaster", TTipo::tpInteger, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // A plain number as far as this declaration goes: no foreign key is attached, so the database
    // does not check that the group exists.
    t->AddCampo("idGrupoOperadores", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("keyUsers", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("status", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    return t;
}
