// Who may act on a client, and which side of the office the logged-in
// operator works for.
#pragma once

#include <QtGlobal>

// True when the employee is one of the client's responsible employees, in
// any sector. Errors are raised as "Erro ao Consulta Responsável.\r" + text.
bool VerificaResponsavel(qint64 IdPessoa, qint64 IdFuncionario);

// Sets TipoSetorLogado from the first letter of the name of the logged-in
// operator's sector (the sector of lowest id when there are several): "F" and
// "A" give fiscal, "P" personnel, anything else or no sector none. Errors of
// the database reach the caller and leave TipoSetorLogado as it was.
void CarregaTipoSetor();

// Reads the logged-in operator's sector again, as it stands now: IdSetorLogado
// (the sector of lowest id, "0" when none) and TipoSetorLogado. A sector the
// office gave the operator after the log-in counts without logging in again.
void CarregaSetorLogado();
