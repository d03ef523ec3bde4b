// One column of a declared table.
#pragma once

#include <QString>
#include <cstdint>

enum class TTipo {
    tpInteger,
    tpString,
    tpBigInt,
    tpFloat,
    tpDecimal,
    tpBool,
    tpDate,
    tpTime,
    tpText,
    tpMediumText,
    tpSmallInt,
    tpTinyInt,
    tpDateTime,
    tpTimeStampUp,
    tpLogBlob
};

enum class TObrigatoriedade { Nulo, NaoNulo, AutoInc };

class TCampo
{
public:
    QString Nome;
    TTipo Tipo = TTipo::tpInteger;
    int32_t Tamanho = 0; // length of a string, precision of a decimal
    int8_t Decimais = 0; // scale of a decimal
    QString ValorPadrao; // empty: no default
    bool SemSinal = false;
    TObrigatoriedade Obrigatoriedade = TObrigatoriedade::Nulo;
    bool ChavePrimaria = false;
    QString Comentario;
};
