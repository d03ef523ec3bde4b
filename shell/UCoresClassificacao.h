// The colours in which lists paint a client's row: those of its
// classification (table `classificacao`, columns corLetra and corRealce,
// blue-green-red integers with red in the lowest byte).
#pragma once

#include <QColor>
#include <QVariant>
#include <optional>

namespace data
{
class DataSet;
class DatasetModel;
} // namespace data

struct TCoresClassificacao {
    QColor Letra, Realce;
};

// The row's colours; nothing when a value is null or the id or the text colour
// is not a number (the row keeps the grid's own style).
std::optional<TCoresClassificacao> CoresDaClassificacao(const QVariant &idClassificacao, const QVariant &corLetra,
                                                        const QVariant &corRealce);

// The colours of the current record of a dataset with the fields
// idClassificacao, corLetra and corRealce; nothing without them.
std::optional<TCoresClassificacao> CoresDoRegistro(const data::DataSet &d);

// Paints every row of the model in the colours of the fields idClassificacao,
// corLetra and corRealce of its dataset; a dataset without them keeps the
// default style.
void PintarPorClassificacao(data::DatasetModel *modelo);
