/*
 * Describes the partners of a company. Company and partner are both rows of `pessoas`, so the
 * table function appends two foreign keys to that same parent, one for each id column.
 */
#include "UDefSociosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaSocios()
{
    auto *t = new TTabela(1);
    t->Nome = "socios";
    // Together with idSocio this forms the key, so a pair has one row. A partner who leaves and
    // returns reuses that row and its dates.
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true,
                "ID da empresa (cliente pessoa juridica)");
    t->AddCampo("idSocio", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "ID do socio da empresa");
    // The limits differ by column: 99999999.99 here, 999.99 for pCapital and 9999999.99 for
    // prolabore.
    t->AddCampo("vCapital", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("pCapital", TTipo::tpDecimal, 5, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("prolabore", TTipo::tpDecimal, 9, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtAdicao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtRemocao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("administrador", TTipo::tpString, 1, 0, "1", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("respReceitaFederal", TTipo::tpString, 1, 0, "1", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkSociosPessoas1());
    t->ChavesEstrangeiras.append(GetChaveFkSociosPessoas2());
    return t;
}

// The pair reads parent column, then child column: `pessoas`.idPessoa is matched with
// `socios`.idEmpresa. GetChaveFkSociosPessoas2 does the same for idSocio.
TChaveEstrangeira *GetChaveFkSociosPessoas1()
{
    return NovaChave("fk_socios_pessoas1", "pessoas", "socios", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idEmpresa"}});
}

TChaveEstrangeira *GetChaveFkSociosPessoas2()
{
    return NovaChave("fk_socios_pessoas2", "pessoas", "socios", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idSocio"}});
}
