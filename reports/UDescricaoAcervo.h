// The readable path of an archive code: the description of the place it
// names, then " - " and the path of its parent code (the code up to its last
// "."), so "1.2.3" reads box, shelf and bookcase down to the building.
#pragma once

#include <QString>

namespace data
{
class Connection;
}

// Empty for an empty code; a level missing from `acervo` ends the path with
// "Acervo não encontrado". Errors are raised as "Erro ao Localizar Acervo.\r" + message.
QString BuscaDescricaoAcervo(const QString &aCodAcervo, data::Connection &aConexao);
// The same on the data module's connection.
QString BuscaDescricaoAcervo(const QString &aCodAcervo);
