/*
 * Builds an in-memory description of the `protocolos` table: its columns first, then the one
 * foreign key that ties a row to `pessoas`. GetTabelaProtocolos allocates a new TTabela on each
 * call, gets the key from GetChaveFk1ProtocolosPessoas, adds it to the table's list and returns
 * the raw pointer to the caller. Nothing here talks to the server, and no state is kept between
 * calls.
 */
#include "UDefProtocolosLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolos()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos";
    t->AddCampo("idProtocolo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // May be NULL, unlike idResponsavel below. MySQL does not check a foreign key whose column is
    // NULL, so a protocol without a person passes fk1_protocolos_pessoas.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("idResponsavel", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("competencia", TTipo::tpDate, 1, 0, "", false, TObrigatoriedade::Nulo, false,
                "indica o mês/ano de competencia do imposto");
    // The code is a single letter. An insert that leaves the column out gets F, and NULL is
    // refused.
    t->AddCampo("tipo", TTipo::tpString, 1, 0, "F", false, TObrigatoriedade::NaoNulo, false, "F: Fiscal; P: Pessoal");
    t->AddCampo("impresso", TTipo::tpString, 1, 0, "N", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("obs", TTipo::tpText, 0, 0, "", false, TObrigatoriedade::Nulo, false, "");
    // Ten digits with two decimals hold at most 99999999.99. The default 0 applies when an insert
    // omits the column, but an explicit NULL is still accepted, and in SQL NULL plus a number
    // gives NULL.
    t->AddCampo("comprasImportadas", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vendasImportadas", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    // The months are separate columns, not rows: one protocol holds twelve antecipado values and
    // twelve substituicao values. Code that picks a month has to pick a column name, so renaming
    // one column affects the SQL that uses it.
    t->AddCampo("antecipadoJan", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoFev", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoMar", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoAbr", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoMai", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoJun", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoJul", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoAgo", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoSet", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoOut", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoNov", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("antecipadoDez", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoJan", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoFev", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoMar", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoAbr", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoMai", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoJun", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoJul", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoAgo", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoSet", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoOut", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoNov", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("substituicaoDez", TTipo::tpDecimal, 10, 2, "0", true, TObrigatoriedade::Nulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProtocolosPessoas());
    return t;
}

// The table names run parent first, child second, and the column pair follows the same order. The
// two options are positional too: swapping them would exchange what happens on delete and on
// update.
TChaveEstrangeira *GetChaveFk1ProtocolosPessoas()
{
    return NovaChave("fk1_protocolos_pessoas", "pessoas", "protocolos", TOption::NoAction, TOption::Cascade,
                     {{"idPessoa", "idPessoa"}});
}
