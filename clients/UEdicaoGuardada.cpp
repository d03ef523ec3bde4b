#include "UEdicaoGuardada.h"

#include "Query.h"

TEdicaoGuardada::TEdicaoGuardada(data::Query &aQuery) : FQuery(aQuery), FEstado(aQuery.State())
{
    for (const auto &f : aQuery.Fields()) {
        if (f->Kind() != data::FieldKind::Data)
            continue;
        // A new record's generated key is handed out again at the next post.
        if (FEstado == data::DataSetState::Insert && f->AutoIncrement())
            continue;
        FValores.append({f->FieldName(), f->Value()});
        if (f->InKey())
            FChave.append({f->FieldName(), f->OldValue()});
    }
}

void TEdicaoGuardada::Restaurar()
{
    if (FEstado != data::DataSetState::Insert && FEstado != data::DataSetState::Edit)
        return;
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
    for (const auto &[campo, valor] : FValores)
        if (data::Field *f = FQuery.FindField(campo); f && !f->ReadOnly() && f->Value() != valor)
            f->SetValue(valor);
}
