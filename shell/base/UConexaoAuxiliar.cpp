/*
 * Keeps one extra database session, opened on first use and shared by its callers.
 */
#include "UConexaoAuxiliar.h"

#include "Connection.h"
#include "UDM1.h"

#include <memory>

namespace
{

std::unique_ptr<data::Connection> &Sessao()
{
    static std::unique_ptr<data::Connection> sessao;
    return sessao;
}

} // namespace

data::Connection &ConexaoAuxiliar()
{
    if (!DM1 || !DM1->FDConnection)
        throw std::runtime_error("Conexão com o banco de dados não definida");
    std::unique_ptr<data::Connection> &s = Sessao();
    // Replacing the session destroys the old one, so callers should ask again instead of keeping
    // the reference.
    if (s && s->Params() != DM1->FDConnection->Params())
        s.reset();
    if (!s) {
        s = std::make_unique<data::Connection>();
        s->Params() = DM1->FDConnection->Params();
    }
    // Also reconnects a session that has dropped.
    if (!s->Connected())
        s->Connect();
    return *s;
}

void FecharConexaoAuxiliar()
{
    Sessao().reset();
}
