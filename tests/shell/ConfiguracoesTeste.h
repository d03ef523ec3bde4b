// Ground of the settings and catalogue form tests: the shell's office schema
// and data module, plus the run's configuration file in the program folder.
#pragma once

#include <QString>

namespace cfgteste
{

void Preparar();
// Sets a row of configuracoes directly (committed).
void Configuracao(const QString &grupo, const QString &chave, const QString &valor);

} // namespace cfgteste
