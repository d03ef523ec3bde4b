// The look-up lists of the document archive, as lines with their "%%"
// search markers: the clients, the document kinds and the documents' search.
#pragma once

#include <QStringList>

namespace data
{
class Query;
}

// Marks the documents' key on the shared dataset: joined and ordered, the
// server reads it through a work table whose columns lose their key flags,
// and an edit or delete would find no key to write by.
void MarcarChaveDocumentos(data::Query &aDocumentos);

// Clients (`tpCliente` "S") with their city; "ID" and "Razão Social" are read back.
QStringList SqlClientesDocumento();
// The document kinds; "idDocumentoTipo" and "descricao" are read back.
QStringList SqlTiposDocumento();
// The documents' "Busca": the filter lines (each beginning with " AND ") after
// "WHERE (1=1)", then the search markers on the nine columns; "ID" is read back.
QStringList SqlBuscaDocumentos(const QStringList &aFiltros);
