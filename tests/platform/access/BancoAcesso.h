// The access tables on a database of the private server, created once per
// test executable by the schema engine, and a few rows for the tests.
#pragma once

#include "Connection.h"

#include <QString>
#include <memory>

namespace acessoteste
{

// The database (created on first use) and a connection of the test's own.
data::Connection &Banco();
// Another session on the same database, to read back what was committed.
std::unique_ptr<data::Connection> OutraSessao();
// Empties the access tables.
void Limpar();
// Inserts a user (or profile) with the password; returns its id.
int Usuario(const QString &login, const QString &senha, int perfil = 0, bool master = false, bool ativo = true,
            bool perfilRow = false);
void Direito(int id, const QString &menu);
void DireitoExtra(int id, const QString &form, const QString &componente);

} // namespace acessoteste
