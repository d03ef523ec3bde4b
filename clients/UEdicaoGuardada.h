// What the operator typed into a record, kept across a save that fails after
// the post: once the transaction is rolled back the record is put back in
// insert or edit state with the same values, so nothing typed is lost.
#pragma once

#include "DataSet.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace data
{
class Query;
}

class TEdicaoGuardada
{
public:
    // Taken just before the post.
    explicit TEdicaoGuardada(data::Query &aQuery);
    // After the rollback: the rows read again and the record as it was typed.
    void Restaurar();

private:
    data::Query &FQuery;
    data::DataSetState FEstado;
    QList<QPair<QString, QVariant>> FValores; // every data field
    QList<QPair<QString, QVariant>> FChave;   // the edited record's key
};
