/*
 * Defines `pessoas`, the central table for clients, employees, accredited parties and suppliers,
 * which other tables refer to by `idPessoa`. The table function adds the columns, attaches one key
 * to `cidades` and four to `regimes_fiscais`, and finally adds an extra that upgrades existing
 * databases. The definition thus describes both what a new table looks like and how an older one
 * is brought to the same shape. The helper functions share no state; each call allocates a new
 * object, and the table function gathers the results into the one it returns.
 */
#include "UDefPessoasLRVT.h"

#include "UDefApoio.h"
#include "UTabela.h"

TTabela *GetTabelaPessoas()
{
    auto *t = new TTabela(4);
    t->Nome = "pessoas";
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Four independent flags, each N by default, so one row can hold several roles at once instead
    // of being repeated per role.
    t->AddCampo("tpCliente", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tpFuncionario", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tpCredenciada", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tpFornecedor", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    // Must match the type and character set of `codCidade` in `cidades`, because a foreign key
    // joins them. NULL is accepted and skips the check.
    t->AddCampo("codCidade", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("status", TTipo::tpString, 1, 0, "A", false, TObrigatoriedade::Nulo, false,
                "A: Ativo; I: Inativo; B: Baixada; D: Desvinculada");
    // No default here, unlike `status`: a row inserted without a kind holds NULL, not one of the
    // listed codes.
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "F: Fisica; J: Juridica; C: CAEPF; D: Domestica");
    t->AddCampo("idClassificacao", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::Nulo, false, "");
    // The one mandatory column besides the id; an insert has to supply it, as no default is given.
    t->AddCampo("razaoSocial", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("nomeFantasia", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cpfCnpj", TTipo::tpString, 18, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("rgIe", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("im", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("suframa", TTipo::tpString, 9, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("bairro", TTipo::tpString, 30, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("logradouro", TTipo::tpString, 40, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("numero", TTipo::tpString, 5, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // The width of 100 is repeated in the script of GetExtraPessoasComplemento; change both
    // together, or new and upgraded databases will differ.
    t->AddCampo("complemento", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cep", TTipo::tpString, 10, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tel", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tel2", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("cel", TTipo::tpString, 13, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("email", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Holds a city code like `codCidade`, but no foreign key is attached for it.
    t->AddCampo("codNaturalidade", TTipo::tpString, 7, 0, "", false, TObrigatoriedade::Nulo, false,
                "Código da cidade onde nasceu");
    t->AddCampo("dtNascimento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("profissao", TTipo::tpString, 45, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Two characters are needed because Solteiro and Separado share their first letter: So and Se.
    t->AddCampo("estadoCivil", TTipo::tpString, 2, 0, "So", false, TObrigatoriedade::Nulo, false,
                "So: Solteiro; C: Casado; Se: Separado; D: Divorciado; V: Viuvo");
    t->AddCampo("dtEntrada", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtAtividade", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtSaida", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtBaixa", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtAdesao", TTipo::tpDate, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // No default is given, so an amount left out stays NULL and can be told apart from a stored 0.
    t->AddCampo("capital", TTipo::tpDecimal, 10, 2, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("nirc", TTipo::tpString, 20, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("nircData", TTipo::tpDate, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("adicional", TTipo::tpString, 1, 0, "S", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contratoNumero", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("contratoData", TTipo::tpDate, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Precision 8 with 2 decimals ends at 999,999.99, while `capital` above reaches 99,999,999.99.
    t->AddCampo("contratoValor", TTipo::tpDecimal, 8, 2, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("servicos", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idFaixaPreco", TTipo::tpInteger, 0, 0, "", true, TObrigatoriedade::Nulo, false,
                "Código da Faixa de Preço para Ajuste Automático");
    t->AddCampo("cei", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("nire", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs2", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // One person can have four regimes at once, each in its own column and all pointing to
    // `regimes_fiscais`. Their type must match `idRegimeFiscal` there, and each may be NULL when
    // that regime does not apply.
    t->AddCampo("idRegimeFiscalFederal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idRegimeFiscalEstadual", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idRegimeFiscalMunicipal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idRegimeFiscalPessoal", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idFuncionarioAlvara", TTipo::tpInteger, 10, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("grauRisco", TTipo::tpString, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "B: baixo, M: médio, A: alto");
    t->AddCampo("obsAlvara", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("areaAlvara", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    // Each key uses a column added above; renaming such a column means changing its key function
    // too.
    t->ChavesEstrangeiras.append(GetChaveFkClientesCidades1());
    t->ChavesEstrangeiras.append(GetChaveFkClientesRegimeFiscal1());
    t->ChavesEstrangeiras.append(GetChaveFkClientesRegimeFiscal2());
    t->ChavesEstrangeiras.append(GetChaveFkClientesRegimeFiscal3());
    t->ChavesEstrangeiras.append(GetChaveFkClientesRegimeFiscal4());
    // Kept apart from the columns and keys because it alters a table that already exists.
    t->Extras.append(GetExtraPessoasComplemento());
    return t;
}

// The constraint name says Clientes, but the child table is `pessoas`. NoAction comes first, so a
// city does not own the people who live in it.
TChaveEstrangeira *GetChaveFkClientesCidades1()
{
    return NovaChave("fk_Clientes_Cidades1", "cidades", "pessoas", TOption::NoAction, TOption::Cascade,
                     {{"codCidade", "codCidade"}});
}

// First of four keys to the same parent. They differ in the child column and in the name, which
// MySQL requires to be unique within a database.
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal1()
{
    return NovaChave("fk_Clientes_RegimeFiscal1", "regimes_fiscais", "pessoas", TOption::NoAction, TOption::Cascade,
                     {{"idRegimeFiscal", "idRegimeFiscalFederal"}});
}

// Same parent column as the first key, matched here with `idRegimeFiscalEstadual`.
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal2()
{
    return NovaChave("fk_Clientes_RegimeFiscal2", "regimes_fiscais", "pessoas", TOption::NoAction, TOption::Cascade,
                     {{"idRegimeFiscal", "idRegimeFiscalEstadual"}});
}

// The municipal regime; a person without one keeps NULL in the column and passes the check.
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal3()
{
    return NovaChave("fk_Clientes_RegimeFiscal3", "regimes_fiscais", "pessoas", TOption::NoAction, TOption::Cascade,
                     {{"idRegimeFiscal", "idRegimeFiscalMunicipal"}});
}

// The personal regime, with the same parent and actions as the other three keys.
TChaveEstrangeira *GetChaveFkClientesRegimeFiscal4()
{
    return NovaChave("fk_Clientes_RegimeFiscal4", "regimes_fiscais", "pessoas", TOption::NoAction, TOption::Cascade,
                     {{"idRegimeFiscal", "idRegimeFiscalPessoal"}});
}

// Client tables created with the old 15-character complement are widened.
TExtras *GetExtraPessoasComplemento()
{
    // The query reads the current width of the column from the database, and the result is
    // compared with 15. A table still at 15 gets the script; one created at 100, or already
    // widened, does not match and is left alone, so the step can be met again without harm. It is
    // scheduled after the foreign keys.
    TExtras *e =
        NovoExtra(TOrdemExecucao::oeDepoisDasFK, ConsultaColuna("CHARACTER_MAXIMUM_LENGTH", "pessoas", "complemento"),
                  "CHARACTER_MAXIMUM_LENGTH", "15");
    // MODIFY replaces the whole column definition in MySQL, so the character set, collation and
    // NULL default are spelled out again; leaving them out would fall back to the table's
    // defaults. Existing values of up to 15 characters fit the new width.
    AddScript(e, {"ALTER TABLE `:schema`.`pessoas`",
                  "  MODIFY `complemento` VARCHAR(100) CHARACTER SET utf8 COLLATE utf8_general_ci DEFAULT NULL"});
    return e;
}
