/*
 * Answers every request with no choice and ignores its arguments.
 */
#include "UListaAuxiliarConfig.h"

std::optional<QVariantMap> EscolherNaListaAuxiliar(QWidget *, const QString &, const QStringList &)
{
    return std::nullopt;
}
