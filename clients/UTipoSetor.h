// The kind of the logged-in operator's sector.
#pragma once

// Sets TipoSetorLogado from the first letter of the name of the sector of
// IdOperadorLogado: 1 for "F" or "A", 2 for "P", 0 otherwise or without a
// sector. Errors of the database reach the caller.
void CarregaTipoSetor();
