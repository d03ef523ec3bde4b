/*
 * Declares the amendments of client companies and their foreign key to pessoas, which the table
 * owns.
 */
#include "UDefAditivosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaAditivos()
{
    auto *t = new TTabela(1);
    t->Nome = "aditivos";
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true,
                "ID da empresa (cliente pessoa juridica)");
    // Unique only within its company and not numbered by the database: companies 3 and 4 can both
    // have an amendment 1.
    t->AddCampo("idAditivo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "ID do aditivo");
    t->AddCampo("descricao", TTipo::tpText, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtRegistro", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("numeroRegistro", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkAditivosPessoas1());
    return t;
}

TChaveEstrangeira *GetChaveFkAditivosPessoas1()
{
    // The pair names the master column first: idPessoa of pessoas is matched with idEmpresa here.
    // Swapping them would name columns that the tables do not have.
    return NovaChave("fk_aditivos_pessoas1", "pessoas", "aditivos", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idEmpresa"}});
}
