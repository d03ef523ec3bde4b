// What the status grids share (the taxes' and the obligations'): the field
// pairs of their tables, the sort by a column's title, the client look-up and
// the reading of a cell's integer fields.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class TDBGridEx;
namespace data
{
class MemTable;
enum class FieldType;
} // namespace data

// A shown field under its name and the hidden one "SITUACAO" + name beside it.
void ParDeCamposSituacao(data::MemTable &t, const QString &nome, data::FieldType tipo, int mostrado, int oculto);
// Sorts the table by the grid column's field, ascending, or descending when
// it already is; back to the first row.
void OrdenarPelaColuna(TDBGridEx *Grade, data::MemTable *Tabela, int Coluna);
// A cell's field read as an integer; raises "'x' não é um valor inteiro válido".
int InteiroDaCelula(QStringView campo);
