/*
 * Describes the `senhas` table and the upgrade step for databases where its `senha` column is too
 * short. The foreign key goes into ChavesEstrangeiras and the upgrade into Extras, which is set to
 * run after the foreign keys.
 */
#include "UDefSenhasLRVT.h"

#include "UDefApoio.h"
#include "UTabela.h"

TTabela *GetTabelaSenhas()
{
    auto *t = new TTabela(2);
    t->Nome = "senhas";
    t->AddCampo("idPessoa", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idSenha", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("descricao", TTipo::tpString, 70, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    // The length 250 also appears in the check and the ALTER below; the three must change
    // together.
    t->AddCampo("senha", TTipo::tpString, 250, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFkPessoasSenhas1());
    t->Extras.append(GetExtraSenhasSenha());
    return t;
}

TChaveEstrangeira *GetChaveFkPessoasSenhas1()
{
    return NovaChave("fk_pessoas_senhas1", "pessoas", "senhas", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}

// The stored passwords are enciphered texts (base64 of nonce, tag and text,
// with a marker); a column narrower than the declaration is widened.
TExtras *GetExtraSenhasSenha()
{
    // A column of 100 characters yields 1, which matches the expected "1" and triggers the script.
    // One of 250 or 300 yields 0 and is left alone, so a wider column is not cut.
    TExtras *e =
        NovoExtra(TOrdemExecucao::oeDepoisDasFK,
                  ConsultaColuna("IF(CHARACTER_MAXIMUM_LENGTH < 250, 1, 0) AS Desatualizado", "senhas", "senha"),
                  "Desatualizado", "1");
    // MODIFY replaces the whole column definition, so the character set, collation and NOT NULL
    // have to be repeated.
    AddScript(e, {"ALTER TABLE `:schema`.`senhas`",
                  "  MODIFY `senha` VARCHAR(250) CHARACTER SET utf8 COLLATE utf8_general_ci NOT NULL"});
    return e;
}
