/*
 * Describes the table of instalment protocols, a parent of both the history and the guia tables,
 * which refer to idProtocoloParcelamento. The columns are added first, then the foreign key to
 * `pessoas` is appended.
 */
#include "UDefProtocolosParcelamentoLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

TTabela *GetTabelaProtocolosParcelamento()
{
    auto *t = new TTabela(1);
    t->Nome = "protocolos_parcelamentos";
    t->AddCampo("idProtocoloParcelamento", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::AutoInc, true, "");
    // Required here, so each row must name an existing person; in `protocolos` the column of the
    // same name may be NULL.
    t->AddCampo("idPessoa", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("idResponsavel", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, false, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ProtocolosParcelamentosPessoas());
    return t;
}

TChaveEstrangeira *GetChaveFk1ProtocolosParcelamentosPessoas()
{
    return NovaChave("fk1_protocolos_parcelamentos_pessoas", "pessoas", "protocolos_parcelamentos", TOption::NoAction,
                     TOption::Cascade, {{"idPessoa", "idPessoa"}});
}
