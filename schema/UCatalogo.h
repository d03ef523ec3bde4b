// The whole table catalogue of the office database.
#pragma once

#include <QList>

class TTabela;
namespace data
{
class Connection;
}

// A new declaration of every table, in the order in which the schema manager
// registers them; the caller owns the tables. With a connection, `configuracoes`
// also carries the extra that creates getId for that server.
QList<TTabela *> TodasAsTabelas(data::Connection *Conexao = nullptr);
