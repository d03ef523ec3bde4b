// Declaration of table `cidades`.
#pragma once

#include <QStringList>

class TTabela;
class TExtras;

TTabela *GetTabelaCidades();
TExtras *GetExtraCidadesCidade();
TExtras *GetExtraCidadesCarga();

// The statements of the seed file "cidades.sql" that ships inside the program,
// one per line, blank lines left out.
QStringList LinhasCidadesSql();
// Those statements as the seed runs them: consecutive single-row INSERTs into
// the same columns joined into multi-row INSERTs of at most `porLote` rows, each
// a list of lines (the INSERT, then one row per line); any other statement
// stands alone. The rows, their order and their values are the file's.
QList<QStringList> LotesCidadesSql(int porLote);
