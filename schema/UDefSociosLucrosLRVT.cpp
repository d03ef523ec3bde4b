/*
 * Declares socios_lucros, which ties a company to one of its partners with a capital amount and a
 * date. Company and partner are both rows of pessoas, so the table builder appends two foreign
 * keys to the same master table.
 */
#include "UDefSociosLucrosLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaSociosLucros()
{
    auto *t = new TTabela(1);
    t->Nome = "socios_lucros";
    t->AddCampo("idSocioLucro", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idEmpresa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true,
                "ID da empresa (cliente pessoa juridica)");
    t->AddCampo("idSocio", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "ID do socio da empresa");
    // Ten digits with two decimals leave eight before the point, so the largest amount is
    // 99999999.99.
    t->AddCampo("vCapital", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtAdicao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkSociosLucrosPessoas1());
    t->ChavesEstrangeiras.append(GetChaveFkSociosLucrosPessoas2());
    return t;
}

TChaveEstrangeira *GetChaveFkSociosLucrosPessoas1()
{
    auto *fk = new TChaveEstrangeira;
    // Constraint names must differ within a database, hence the 1 and 2 on two keys that share
    // master and detail tables.
    fk->Nome = "fk_socios_lucros_pessoas1";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "socios_lucros";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    // The detail column is what tells the two keys apart: idEmpresa here, idSocio in the other.
    fk->Par->CampoDetalhe = "idEmpresa";
    return fk;
}

TChaveEstrangeira *GetChaveFkSociosLucrosPessoas2()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk_socios_lucros_pessoas2";
    fk->TabelaMestre = "pessoas";
    fk->TabelaDetalhe = "socios_lucros";
    fk->OnDelete = TOption::NoAction;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idPessoa";
    fk->Par->CampoDetalhe = "idSocio";
    return fk;
}
