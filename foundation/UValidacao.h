// Document validators for the forms: any failure answers false.
#pragma once

#include <QString>

// A valid CPF; an empty text is invalid.
bool ValidaCPF(const QString &cpf);
// A valid CNPJ; an empty text is invalid.
bool ValidaCNPJ(const QString &cnpj);
// A valid state registration of state `uf`; an empty text (or a mask with no
// digits) is valid, since the registration is optional.
bool ValidaIE(const QString &ie, const QString &uf);
