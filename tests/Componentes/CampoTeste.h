// Field declarations for the in-memory tables the data-aware control tests bind to.
#pragma once

#include "Field.h"

// A field of the given name, type and size.
inline data::FieldDef Campo(const char *nome, data::FieldType tipo, int tamanho = 0)
{
    data::FieldDef d;
    d.Name = QString::fromLatin1(nome);
    d.Type = tipo;
    d.Size = tamanho;
    return d;
}
