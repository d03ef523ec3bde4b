// The calculated fields of the shared datasets.
#pragma once

#include <QString>

namespace data
{
class DataSet;
}

namespace dm1
{

// Fills the calculated fields of the current record of dataset `nome` ("zqProtocolos").
void Calcular(const QString &nome, data::DataSet &ds);

} // namespace dm1
