#include "UEdicaoGuardada.h"

#include "DataSet.h"
#include "Query.h"
#include "UfchBase.h"

TEdicaoGuardada::TEdicaoGuardada(data::Query &aQuery)
    : FQuery(aQuery), FEstado(aQuery.State()), FLidos(ValoresLidos(aQuery))
{
    for (const auto &f : aQuery.Fields()) {
        if (f->Kind() != data::FieldKind::Data)
            continue;
        // A new record's generated key is handed out again at the next post.
        if (FEstado == data::DataSetState::Insert && f->AutoIncrement())
            continue;
        FValores.insert(f->FieldName(), f->Value());
    }
}

QStringList TEdicaoGuardada::Restaurar()
{
    if (FEstado != data::DataSetState::Insert && FEstado != data::DataSetState::Edit)
        return {};
    // A post refused for another workstation's change is read again too.
    FQuery.TakeEditConflict();
    if (FQuery.Editing())
        FQuery.Cancel();
    // The rolled-back post is gone from the rows already; a session lost is
    // not asked for again here: the next save asks.
    if (FQuery.GetConnection() && FQuery.GetConnection()->Connected()) {
        try {
            FQuery.Refresh();
        } catch (const std::exception &) {
            // Not read again: the rows stay as they were read, open, and the
            // next save still changes only what this operator changed.
        }
    }
    if (FEstado == data::DataSetState::Insert) {
        FQuery.Append();
    } else {
        // Gone meanwhile: the reading fell on a neighbouring row, which must
        // not take this operator's changes.
        if (!VoltarAoRegistro(FQuery, FLidos))
            throw TRegistroRemovido();
        FQuery.Edit();
    }
    return ReporAlteracoes(FQuery, FLidos, FValores).Ambos;
}

void TEdicaoGuardada::Recusar(const QString &aOnde, bool aIncerto)
{
    QStringList ambos;
    try {
        ambos = Restaurar();
    } catch (const TRegistroRemovido &) {
        throw;
    } catch (const std::exception &) {
        // the record could not be read again; the error below says why the save failed
    }
    try {
        throw;
    } catch (const data::AbortError &) {
        throw;
    } catch (const data::DbError &e) {
        const QString mais = ComplementoDaRecusa(e, aIncerto);
        LancarRecusa(mais.isEmpty() ? e : data::DbError(e.Code(), e.Message() + mais), aOnde + QLatin1Char('\r'),
                     ambos);
    } catch (const std::exception &e) {
        LancarRecusa(e, aOnde + QLatin1Char('\r'), ambos);
    }
}
