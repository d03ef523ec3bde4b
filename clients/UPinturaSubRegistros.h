// How the client record's member grids draw their rows: a partner that left
// the company struck out; the primary activity code bold and a removed code
// struck out (a removed primary code struck out, not bold).
#pragma once

namespace data
{
class DatasetModel;
}

void PintarSocios(data::DatasetModel *aModelo);
void PintarCnaes(data::DatasetModel *aModelo);
