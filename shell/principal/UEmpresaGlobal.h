// Copies the office's own company row into the global Empresa.
#pragma once

namespace data
{
class DataSet;
}

// The first row's columns go to the fields of the same name (ignoring case);
// the contador* columns to the accountant sub-record.
void CopiarEmpresa(const data::DataSet &zqEmpresa);
