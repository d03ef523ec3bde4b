/*
 * Declares the link table between protocols and generated taxes, with one foreign key to each
 * side. Its rows carry nothing but the two ids, and both factories hand their key over to the
 * table.
 */
#include "UdefImpostosGeradosPorProtocoloLRVT.h"

#include "UTabela.h"

TTabela *GetTabelaImpostosGeradosPorProtocolo()
{
    auto *t = new TTabela(1);
    t->Nome = "impostosgerados_por_protocolo";
    // Both ids form the primary key. Protocol 5 can hold taxes 8 and 9, and tax 8 can also belong
    // to protocol 6, but a second row 5 and 8 is refused.
    t->AddCampo("idProtocolo", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("idImpostoGerado", TTipo::tpInteger, 1, 0, "", true, TObrigatoriedade::NaoNulo, true, "");
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosPorProtocoloProtocolos());
    t->ChavesEstrangeiras.append(GetChaveFk1ImpostosGeradosPorProtocoloImpostosGerados());
    return t;
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloProtocolos()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_impostosGeradosPorProtocolo_protocolos";
    fk->TabelaMestre = "protocolos";
    fk->TabelaDetalhe = "impostosgerados_por_protocolo";
    // Deleting a protocol removes its links only; the generated taxes themselves stay.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idProtocolo";
    fk->Par->CampoDetalhe = "idProtocolo";
    return fk;
}

TChaveEstrangeira *GetChaveFk1ImpostosGeradosPorProtocoloImpostosGerados()
{
    auto *fk = new TChaveEstrangeira;
    fk->Nome = "fk1_impostosGeradosPorProtocolo_impostosGerados";
    fk->TabelaMestre = "impostos_gerados";
    fk->TabelaDetalhe = "impostosgerados_por_protocolo";
    // The same holds from the other side: a deleted tax disappears from its protocols, including
    // when it goes because its person was deleted.
    fk->OnDelete = TOption::Cascade;
    fk->OnUpdate = TOption::Cascade;
    fk->AddPar();
    fk->Par->CampoMestre = "idImpostoGerado";
    fk->Par->CampoDetalhe = "idImpostoGerado";
    return fk;
}
