// Who may act on a client.
#pragma once

#include <QtGlobal>

// Whether the employee is one of the client's responsible employees (in any sector).
bool VerificaResponsavel(qint64 Pessoa, qint64 Funcionario);
