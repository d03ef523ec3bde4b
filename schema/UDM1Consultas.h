// The shared datasets as data: one entry per dataset with its nine-line SQL,
// the tables its columns come from, its master and its persistent fields.
// Field kinds and sizes of table columns come from the table catalogue; only
// expressions, aliases and calculated fields carry their own.
#pragma once

#include "Field.h"

#include <QStringList>
#include <vector>

namespace dm1
{

enum FlagsCampo : unsigned {
    Oculto = 1,
    Calculado = 2,
    Moeda = 4,
    Obrigatorio = 8,
    SomenteLeitura = 16,
    // A new row starts with the column's default, so its control shows what
    // an untouched row is stored with.
    PadraoDaColuna = 32,
};

enum FlagsConsulta : unsigned {
    Chave = 1,    // key from getId before post, count reset after it
    Repetir = 2,  // log and retry on "Duplicate entry"
    Calculos = 4, // calculated fields
};

// Kind of a field that is no plain table column.
struct Tipo {
    data::FieldType T = data::FieldType::Unknown;
    int Tamanho = 0;
};
inline constexpr Tipo Texto(int n)
{
    return {data::FieldType::String, n};
}
inline constexpr Tipo Inteiro{data::FieldType::Integer, 0};
inline constexpr Tipo Grande{data::FieldType::LargeInt, 0};
inline constexpr Tipo Data{data::FieldType::Date, 0};
inline constexpr Tipo DataHora{data::FieldType::DateTime, 0};
inline constexpr Tipo Valor{data::FieldType::Currency, 0};
inline constexpr Tipo Decimal{data::FieldType::Bcd, 0};

struct DefCampo {
    const char *Nome;
    const char *Rotulo = "";
    unsigned Flags = 0;
    const char *Mascara = "";
    const char *Formato = "";
    Tipo TipoProprio = {};
};

struct DefConsulta {
    const char *Nome;        // without "zq"
    QStringList Sql;         // the nine lines
    QStringList Tabelas;     // where the columns' kinds are looked up, in order
    const char *Mestre = ""; // master dataset name without "zq"
    const char *CamposMestre = "";
    unsigned Flags = 0;
    std::vector<DefCampo> Campos;
    const char *IndiceDetalhe = "";
};

// Masks shared by many fields.
inline constexpr const char *MCnpj = "00\\.000\\.000\\\\0000\\-00;0;_";
inline constexpr const char *MCpf = "000\\.000\\.000\\-00;0;_";
inline constexpr const char *MCep = "00\\.000\\-999;0;_";
inline constexpr const char *MTel = "!\\(99\\)0000\\-0000;0;_";
inline constexpr const char *MData = "!99/99/0000;1;_";
inline constexpr const char *MData4 = "!99/99/9999;1;_";
inline constexpr const char *MData2 = "!99/99/00;1;_";
inline constexpr const char *MDataHora = "!99/99/9999 !90:00:00;1;_";

// Nine lines from the parts that are set; the rest stay blank.
QStringList Sql(const QString &cabeca, const QString &colunas, const QString &from, const QString &juncoes,
                const QString &where, const QString &orderBy);

std::vector<DefConsulta> ConsultasCadastros();
std::vector<DefConsulta> ConsultasProcessos();
std::vector<DefConsulta> ConsultasProtocolos();

} // namespace dm1
