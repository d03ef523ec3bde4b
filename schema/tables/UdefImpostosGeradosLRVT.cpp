/*
 * Builds the in-memory description of the table of generated taxes: its columns, a unique index, a
 * monthly look-up index and the foreign keys that tie it to other tables. GetTabelaImpostosGerados
 * is the entry point; it fills one new TTabela and appends what the key functions below it return.
 * Each key function can also be called alone and hands back a separate key object. Nothing here
 * touches a database; the result is a plain description for the caller to use.
 */
#include "UdefImpostosGeradosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosGerados()
{
    auto *t = new TTabela(4);
    t->Nome = "impostos_gerados";
    // The table's only key column, numbered by the database, so the person, tax and period are
    // kept unique by an index of their own further down.
    t->AddCampo("idImpostoGerado", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // The person is the only reference that must be filled; tax, employee, instalment and
    // collection code accept null, so a row can exist without them.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idImposto", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idFuncionario", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idParcelamentoDebito", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false,
                "Informa o código do parcelamento do imposto");
    t->AddCampo("ocorrencia", TTipo::tpString, 1, 0, "S", false, TObrigatoriedade::Nulo, false,
                "indica se a empresa possui o imposto a pagar na competencia informada");
    t->AddCampo("codAcervo", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("competenciaInicio", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("competenciaFim", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtGeracao", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtVencimento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Money columns have 10 digits with 2 decimals, so the largest value is 99999999.99. They
    // default to 0 rather than null.
    t->AddCampo("valor", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtPagamento", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vMulta", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vJuros", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vEncargos", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vPago", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idOperadorBaixa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("dtBaixa", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enderecoGuia", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("enderecoCompl", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // One row per client, tax and period: two workstations generating the same
    // month at once cannot write it twice.
    auto *unico = new TIndice;
    // For example, with person 7, tax 3 and the period 01/01 to 31/01 stored, a second row with
    // those four values is refused, while the same tax for 01/02 to 28/02 is accepted.
    unico->Nome = "uk_impostosGerados_competencia";
    // Takes the name from the table itself, so t->Nome has to be assigned before the indices are
    // built.
    unico->Tabela = t->Nome;
    unico->IndexKind = TIndexKind::ikUnique;
    for (const char *campo : {"idPessoa", "idImposto", "competenciaInicio", "competenciaFim"})
        unico->AddCampo(campo);
    t->Indices.append(unico);
    // The status grid reads one month's rows of every client: by the month
    // first, with what picks the latest row of a client and tax, so the
    // month is read alone rather than every client's year.
    auto *mes = new TIndice;
    // IndexKind is left at its default here: many rows share a month, so this index must not be
    // unique.
    mes->Nome = QStringLiteral("ix_impostosGerados_competenciaFim");
    mes->Tabela = t->Nome;
    for (const char *campo : {"competenciaFim", "idPessoa", "idImposto", "dtGeracao"})
        mes->AddCampo(campo);
    t->Indices.append(mes);
    // The tables these keys point to have to exist before the constraints can be created in a
    // database.
    t->ChavesEstrangeiras.append(GetChaveFk1PessoaImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1FuncionarioImpostosGerados());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosAcervo());
    t->ChavesEstrangeiras.append(GetChaveFk1ParcelamentosDebitosImpostosGerados());
    return t;
}

TChaveEstrangeira *GetChaveFk1PessoaImpostosGerados()
{
    // Both options are Cascade, unlike the other keys of this table, so the generated taxes follow
    // their person in either case.
    return NovaChave("fk1_pessoa_impostosGerados", "pessoas", "impostos_gerados", TOption::Cascade, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}

TChaveEstrangeira *GetChaveFk1ImpostosImpostosGerados()
{
    // The pair lists the column of the referenced table first and the column of impostos_gerados
    // second. The order shows only where the names differ, as in the employee key below.
    return NovaChave("fk1_impostos_impostosGerados", "impostos", "impostos_gerados", TOption::NoAction,
                     TOption::Cascade, {{"idImposto", "idImposto"}});
}

TChaveEstrangeira *GetChaveFk1FuncionarioImpostosGerados()
{
    // The employee is an operator: idFuncionario holds an idOperador of acesso_operadores, so the
    // two names must not be made equal or swapped.
    return NovaChave("fk1_funcionario_impostosGerados", "acesso_operadores", "impostos_gerados", TOption::NoAction,
                     TOption::Cascade, {{"idOperador", "idFuncionario"}});
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosAcervo()
{
    // This key joins on a text code instead of an integer id, so codAcervo here must stay
    // compatible in type with the column in acervo.
    return NovaChave("fk1_impostosGerados_acervo", "acervo", "impostos_gerados", TOption::NoAction, TOption::Cascade,
                     {{"codAcervo", "codAcervo"}});
}

TChaveEstrangeira *GetChaveFk1ParcelamentosDebitosImpostosGerados()
{
    return NovaChave("fk1_parcelamentos_debitos_impostosGerados", "parcelamentos_debitos", "impostos_gerados",
                     TOption::NoAction, TOption::Cascade, {{"idParcelamentoDebito", "idParcelamentoDebito"}});
}
