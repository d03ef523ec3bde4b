// The database of the report, backup and restore form tests: a few tables
// of their own on the private server, with the data module connected to it.
#pragma once

#include <QString>

namespace data
{
class Connection;
}

namespace bancorelatorios
{

// Creates the database once per executable and points DM1 at it.
void Preparar();
QString Nome();
// A connection of the test's own (committing what it runs).
data::Connection &Teste();

} // namespace bancorelatorios
