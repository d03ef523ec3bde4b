// The look-up list as the settings and catalogue forms use it: a caption and
// the query lines with their "%%" markers in, the chosen row out (column name
// to value), nothing when the operator cancels.
#pragma once

#include <QStringList>
#include <QVariantMap>
#include <optional>

class QWidget;

std::optional<QVariantMap> EscolherNaListaAuxiliar(QWidget *dono, const QString &legenda, const QStringList &sql);
