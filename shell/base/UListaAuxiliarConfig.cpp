/*
 * Runs the look-up dialog modally on the caller's query and copies the current row into a map.
 */
#include "UListaAuxiliarConfig.h"

#include "Query.h"
#include "UDM1.h"
#include "UlstAuxiliar.h"

std::optional<QVariantMap> EscolherNaListaAuxiliar(QWidget *dono, const QString &legenda, const QStringList &sql)
{
    TlstAuxiliar lista(dono, DM1->FDConnection, true);
    lista.setWindowTitle(legenda);
    lista.zrqAuxiliar->SetSQL(sql);
    lista.zrqAuxiliar->Open();
    // Accepting with no rows counts as a cancel.
    if (lista.exec() != QDialog::Accepted || lista.zrqAuxiliar->IsEmpty())
        return std::nullopt;
    QVariantMap linha;
    // Of columns sharing a name, the last one's value stays.
    for (const auto &campo : lista.zrqAuxiliar->Fields())
        linha.insert(campo->FieldName(), campo->Value());
    return linha;
}
