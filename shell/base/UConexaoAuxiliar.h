// A session of its own beside the data module's, for writes that a form makes
// in the middle of the operator's work (grid layouts, stored searches): they
// commit here and never commit or roll back what the operator is editing on
// the shared connection.
#pragma once

namespace data
{
class Connection;
}

// Connected to the same database as DM1's connection (connecting again when
// that one now points elsewhere). Throws when there is no data module.
data::Connection &ConexaoAuxiliar();
// Closes the session (rolling back anything left pending).
void FecharConexaoAuxiliar();
