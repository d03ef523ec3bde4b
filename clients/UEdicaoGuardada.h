// What the operator typed into a record, kept across a save that fails after
// the post: once the transaction is rolled back the record is put back in
// insert or edit state, as stored now, with what this operator changed put
// back over it, so nothing typed is lost and nothing another workstation
// stored meanwhile is written back with older values.
#pragma once

#include "DataSet.h"
#include "UAlteracoesCliente.h"

#include <QStringList>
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
    // After the rollback: the rows read again and this operator's changes
    // over them. Answers the notice lines of the fields another workstation
    // changed too (this operator's value kept). Raises TRegistroRemovido,
    // the query left in browse, when the edited row is no longer stored.
    QStringList Restaurar();
    // From the handler of the failed save: restores and raises the error
    // followed by those lines, a conflict as itself, any other after aOnde;
    // TRegistroRemovido in its place when the record is gone. After a lost
    // link the error says what became of the save (aIncerto: its commit's
    // outcome is not known) and what to do.
    [[noreturn]] void Recusar(const QString &aOnde, bool aIncerto = false);
    // Every data field as taken (a new record's generated key apart).
    const TValoresRegistro &Valores() const { return FValores; }

private:
    data::Query &FQuery;
    data::DataSetState FEstado;
    TValoresRegistro FValores; // every data field
    TValoresRegistro FLidos;   // what the edit began with
};
