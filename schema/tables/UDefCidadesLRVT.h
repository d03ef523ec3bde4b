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
