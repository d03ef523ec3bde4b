// Rows of the access tables for tests (shared with the main window's tests).
#pragma once

#include "Connection.h"

namespace acessoteste
{

// Inserts a user (or a profile) with the password; returns its id. Committed.
int InserirUsuario(data::Connection &c, const QString &login, const QString &senha, int perfil = 0, bool master = false,
                   bool ativo = true, bool ehPerfil = false);
void InserirDireito(data::Connection &c, int id, const QString &menu);
void InserirDireitoExtra(data::Connection &c, int id, const QString &form, const QString &componente);

} // namespace acessoteste
