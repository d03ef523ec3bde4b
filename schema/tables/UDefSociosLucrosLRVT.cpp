/*
 * Describes dated amounts recorded for a company and partner. Both ids refer to `pessoas` through
 * separate foreign keys, not to `socios`, so these keys do not require the pair to exist there.
 */
#include "UDefSociosLucrosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaSociosLucros()
{
    auto *t = new TTabela(1);
    t->Nome = "socios_lucros";
    // Because this number is part of the key, the same company and partner can appear many times:
    // (1, 10, 20) and (2, 10, 20) are both valid.
    t->AddCampo("idSocioLucro", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true,
                "ID da empresa (cliente pessoa juridica)");
    t->AddCampo("idSocio", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "ID do socio da empresa");
    t->AddCampo("vCapital", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtAdicao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkSociosLucrosPessoas1());
    t->ChavesEstrangeiras.append(GetChaveFkSociosLucrosPessoas2());
    return t;
}

// InnoDB wants constraint names unique within a schema, so these keys carry the table name and do
// not clash with those of `socios`.
TChaveEstrangeira *GetChaveFkSociosLucrosPessoas1()
{
    return NovaChave("fk_socios_lucros_pessoas1", "pessoas", "socios_lucros", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idEmpresa"}});
}

TChaveEstrangeira *GetChaveFkSociosLucrosPessoas2()
{
    return NovaChave("fk_socios_lucros_pessoas2", "pessoas", "socios_lucros", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idSocio"}});
}
