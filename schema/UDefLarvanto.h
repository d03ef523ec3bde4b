// This system's schema: a schema manager filled with the data module's
// connection data and every table of the catalogue.
#pragma once

#include "UDB.h"

#include <memory>

namespace data
{
class Connection;
}

class TDefLarvanto
{
public:
    // Fills the manager at once and sets VersaoBDSistema; the connection is
    // used to learn the server's version for the key function.
    TDefLarvanto(data::Connection *Conexao, bool Sincronizar, bool Limpar = false);
    ~TDefLarvanto();
    TDefLarvanto(const TDefLarvanto &) = delete;
    TDefLarvanto &operator=(const TDefLarvanto &) = delete;

    void AddDados(bool Limpar);
    // Creates or upgrades the database; the manager is released only after a
    // successful run, so a failure leaves it for the caller to inspect.
    void CriarBD();

    // Owned until CriarBD releases it. Its Opcoes carry the status line, the
    // backup and the folders the run uses.
    std::unique_ptr<TDB> DadosTabela;

private:
    data::Connection *FConexao;
    bool FSincronizar;
};
