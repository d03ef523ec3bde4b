// The "Busca" of the catalogue lists: the look-up list over the catalogue,
// and the list moved to the chosen row.
#pragma once

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QWidget;
namespace data
{
class DataSet;
}

using TListaAuxiliar = std::function<std::optional<QVariantMap>(const QString &legenda, const QStringList &sql)>;

// The program's look-up list owned by the form.
TListaAuxiliar ListaAuxiliarPadrao(QWidget *aDono);

// Shows the look-up list captioned "Busca"; on a chosen row moves the dataset
// to the record whose key field equals the row's "ID" and focuses the grid.
void LocalizarNaLista(const TListaAuxiliar &aLista, const QStringList &aSql, data::DataSet &aDataSet,
                      const QString &aCampoChave, QWidget *aGrade);
