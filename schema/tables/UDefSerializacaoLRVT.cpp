#include "UDefSerializacaoLRVT.h"

#include "UTabela.h"

// One row per thing that two workstations must not do at once (a protocol's
// station step, a client's taxes going into protocols, the workstation lock):
// each action writes its row (data::Serializar), which waits on one server and
// conflicts at commit across the nodes of a cluster. The workstation lock's
// rows also hold its lease: the server of the holder and its last renewal.
TTabela *GetTabelaSerializacao()
{
    auto *t = new TTabela(1);
    t->Nome = "serializacao";
    t->AddCampo("chave", TTipo::tpString, 150, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("vezes", TTipo::tpBigInt, 1, 0, "0", false, TObrigatoriedade::NaoNulo, false, "");
    t->AddCampo("servidor", TTipo::tpString, 100, 0, "", false, TObrigatoriedade::Nulo, false, "");
    t->AddCampo("vida", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::Nulo, false, "");
    return t;
}
