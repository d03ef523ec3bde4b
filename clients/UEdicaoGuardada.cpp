#include "UEdicaoGuardada.h"

#include "DataSet.h"
#include "Query.h"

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
        if (f->InKey())
            FChave.append({f->FieldName(), f->OldValue()});
    }
}

QStringList TEdicaoGuardada::Restaurar()
{
    if (FEstado != data::DataSetState::Insert && FEstado != data::DataSetState::Edit)
        return {};
    if (FQuery.Editing())
        FQuery.Cancel();
    FQuery.Refresh();
    if (FEstado == data::DataSetState::Insert) {
        FQuery.Append();
    } else {
        QStringList campos;
        QVariantList valores;
        for (const auto &[campo, valor] : FChave) {
            campos << campo;
            valores << valor;
        }
        if (!campos.isEmpty())
            FQuery.Locate(campos.join(QLatin1Char(';')), valores.size() == 1 ? valores.first() : QVariant(valores));
        FQuery.Edit();
    }
    return ReporAlteracoes(FQuery, FLidos, FValores).Ambos;
}

void TEdicaoGuardada::Recusar(const QString &aOnde)
{
    QStringList ambos;
    try {
        ambos = Restaurar();
    } catch (const std::exception &) {
        // the record could not be read again; the error below says why the save failed
    }
    try {
        throw;
    } catch (const data::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        LancarRecusa(e, aOnde + QLatin1Char('\r'), ambos);
    }
}
