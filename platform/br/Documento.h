// Check digits of the federal taxpayer numbers (CPF for people, CNPJ for
// companies). Masks are accepted: dots, hyphens, slashes and blanks are
// dropped before the check; any other character makes the number invalid.
#pragma once

#include <QString>

namespace br
{

// The text without the mask characters ('.', '-', '/', blanks); other
// characters are kept so that the caller can refuse them.
QString SemMascara(const QString &texto);

bool ValidarCPF(const QString &cpf);

// Numeric CNPJs and the alphanumeric ones (letters in the first twelve
// characters, value = character code - 48) share one rule.
bool ValidarCNPJ(const QString &cnpj);

} // namespace br
