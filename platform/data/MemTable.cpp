#include "MemTable.h"

namespace data
{

MemTable::MemTable(QObject *parent) : DataSet(parent)
{
}

void MemTable::CreateDataSet()
{
    Close();
    m_created = true;
    Open();
}

void MemTable::EmptyDataSet()
{
    Cancel();
    Store().Reset(Store().Columns());
    InvalidateCalc();
    First();
    NotifyDataChanged();
}

void MemTable::DoOpen()
{
    if (!m_created)
        throw DataError(QStringLiteral("%1: Missing data provider or data packet").arg(Name()));
    // Every field but the calculated ones keeps its value in the rows.
    int column = 0;
    for (const auto &f : Fields())
        BindColumn(f.get(), f->Kind() == FieldKind::Calculated ? -1 : column++);
    Store().Reset(column);
}

} // namespace data
