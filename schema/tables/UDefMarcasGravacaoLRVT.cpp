#include "UDefMarcasGravacaoLRVT.h"

#include "UIndice.h"
#include "UTabela.h"

// One row per commit that wrote anything, written by the transaction itself
// as its last statement (data::Connection::Commit): a save whose link
// dropped at COMMIT finds out by its mark, once reconnected, whether that
// transaction was stored. Old marks are purged at start-up.
TTabela *GetTabelaMarcasGravacao()
{
    auto *t = new TTabela(1);
    t->Nome = "marcas_gravacao";
    t->AddCampo("marca", TTipo::tpString, 32, 0, "", false, TObrigatoriedade::NaoNulo, true, "");
    t->AddCampo("momento", TTipo::tpDateTime, 1, 0, "", false, TObrigatoriedade::NaoNulo, false, "");
    // The purge reads the old marks by their time alone.
    auto *momento = new TIndice;
    momento->Nome = QStringLiteral("ix_marcasGravacao_momento");
    momento->Tabela = t->Nome;
    momento->AddCampo(QStringLiteral("momento"));
    t->Indices.append(momento);
    return t;
}
