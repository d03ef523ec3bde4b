/*
 * Defines the top level of the instalment tables, one row per agreement of a person. The table
 * function adds the columns and attaches the keys to the person and to the agreement type. Taxes,
 * debts and instalments hang below it through cascading keys of their own.
 */
#include "UDefParcelamentosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaParcelamentos()
{
    auto *t = new TTabela(1);
    t->Nome = "parcelamentos";
    t->AddCampo("idParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idTipoParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    // The one-letter codes are listed only in the column comment; nothing here limits the column
    // to them. A row inserted without a value starts as A.
    t->AddCampo("situacao", TTipo::tpString, 1, 0, "A", false, TObrigatoriedade::Nulo, false,
                "A: Ativo; L: Liquidado; R: Rescindido; C: Cancelado");
    t->AddCampo("dtParcelamento", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("codParcelamento", TTipo::tpString, 15, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("tipoPagamento", TTipo::tpInteger, 1, 0, "0", true, TObrigatoriedade::NaoNulo, false,
                "0: Boleto; 1: Débito em Conta");
    t->ChavesEstrangeiras.append(GetChaveFk1PessoaParcelamentos());
    t->ChavesEstrangeiras.append(GetChaveFk1TipoParcelamentoParcelamentos());
    return t;
}

// Both actions cascade, so deleting a person also deletes that person's agreements and everything
// that cascades from them.
TChaveEstrangeira *GetChaveFk1PessoaParcelamentos()
{
    return NovaChave("fk1_pessoa_parcelamentos", "pessoas", "parcelamentos", TOption::Cascade, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}

// The first action is NoAction here, so the type does not own its agreements as the person does.
TChaveEstrangeira *GetChaveFk1TipoParcelamentoParcelamentos()
{
    return NovaChave("fk1_tipo_parcelamento_parcelamentos", "tipo_parcelamento", "parcelamentos", TOption::NoAction,
                     TOption::Cascade, {{"idTipoParcelamento", "idTipoParcelamento"}});
}
