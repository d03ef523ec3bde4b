/*
 * Installs callbacks on a dataset model that choose a row's font from the record's fields. They
 * answer the font role alone and give an empty variant for other roles and for rows without
 * special marking.
 */
#include "UPinturaSubRegistros.h"

#include "DataSet.h"
#include "DatasetModel.h"

#include <QFont>

namespace
{

bool Preenchido(data::DataSet &d, const char *campo)
{
    // A dataset lacking the field counts as not filled, so its rows are simply not struck out.
    const data::Field *f = d.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull();
}

} // namespace

void PintarSocios(data::DatasetModel *aModelo)
{
    aModelo->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::FontRole || !Preenchido(d, "dtRemocao"))
            return {};
        QFont f;
        f.setStrikeOut(true);
        return f;
    });
}

void PintarCnaes(data::DatasetModel *aModelo)
{
    // Row and column are ignored, so all cells of a record get the same font.
    aModelo->SetCellData([](data::DataSet &d, int, int, int role) -> QVariant {
        if (role != Qt::FontRole)
            return {};
        const data::Field *tipo = d.FindField(QStringLiteral("tipo"));
        QFont f;
        if (Preenchido(d, "dtRemocao"))
            f.setStrikeOut(true);
        else if (tipo && tipo->AsString() == QLatin1String("S"))
            f.setBold(true);
        else
            return {};
        return f;
    });
}
