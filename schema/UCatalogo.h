// The whole table catalogue of the office database.
#pragma once

#include <memory>
#include <vector>

class TTabela;
namespace data
{
class Connection;
}

// A new declaration of every table, in the order in which the schema manager
// registers them. With a connection, `configuracoes` also carries the extra
// that creates getId for that server.
std::vector<std::unique_ptr<TTabela>> TodasAsTabelas(data::Connection *Conexao = nullptr);
