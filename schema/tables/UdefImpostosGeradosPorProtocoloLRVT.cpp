#include "UdefImpostosGeradosPorProtocoloLRVT.h"
#include "UDefApoio.h"

#include "UTabela.h"

// Describes the link table between protocols and generated taxes, with its two foreign keys
// already attached.
TTabela *GetTabelaImpostosGeradosPorProtocolo()
{
    auto *t = new TTabela(1);
    t->Nome = "impostosgerados_por_protocolo";
    // Both columns are flagged as key, so the pair identifies the row: a protocol can list many
    // taxes and a tax can be in many protocols, but the same pair cannot repeat.
    t->AddCampo("idProtocolo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idImpostoGerado", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosPorProtocoloProtocolos());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosPorProtocoloImpostosGerados());
    return t;
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloProtocolos()
{
    return NovaChave("fk1_impostosGeradosPorProtocolo_protocolos", "protocolos", "impostosgerados_por_protocolo",
                     TOption::Cascade, TOption::Cascade, {{"idProtocolo", "idProtocolo"}});
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloImpostosGerados()
{
    // Both links cascade, so a link row does not outlive its protocol or its generated tax.
    return NovaChave("fk1_impostosGeradosPorProtocolo_impostosGerados", "impostos_gerados",
                     "impostosgerados_por_protocolo", TOption::Cascade, TOption::Cascade,
                     {{"idImpostoGerado", "idImpostoGerado"}});
}
