// Finds a record in a grid by what one of its fields holds, as the operator
// finds it with the eye, for the tests that click or double-click it.
#pragma once

#include "DBGridEx.h"
#include "DatasetModel.h"

#include <QVariant>

namespace formteste
{

// The grid's row whose field aCampo holds aValor; -1 when none does.
inline int LinhaNaGrade(const TDBGridEx *aGrade, const QString &aCampo, const QVariant &aValor)
{
    const data::DatasetModel *m = aGrade ? aGrade->DatasetModel() : nullptr;
    const int coluna = m ? m->ColumnOfField(aCampo) : -1;
    for (int r = 0; coluna >= 0 && r < m->rowCount(); ++r)
        if (m->index(r, coluna).data(data::DatasetModel::ValueRole).toString() == aValor.toString())
            return r;
    return -1;
}

} // namespace formteste
