/*
 * Presents the dataset behind a data source as a Qt table. The source's signals lead to Rebuild,
 * which caches the column fields and the row count; cell values are not cached but read from the
 * dataset whenever a view asks. A changed field refreshes only the current row, and scrolling just
 * reports the new row. Edits run the other way: setData moves the dataset to the row, puts it into
 * edit and assigns the field.
 */
#include "DatasetModel.h"
#include "DataSet.h"
#include "DataSource.h"

namespace data
{

DataSource *DatasetModel::Source() const
{
    return m_source;
}

DatasetModel::DatasetModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent), m_source(source)
{
    if (source) {
        connect(source, &DataSource::DataChanged, this, &DatasetModel::Rebuild);
        connect(source, &DataSource::ActiveChanged, this, &DatasetModel::Rebuild);
        connect(source, &DataSource::StateChanged, this, &DatasetModel::Rebuild);
        connect(source, &DataSource::RecordChanged, this, &DatasetModel::RowChanged);
        connect(source, &DataSource::Scrolled, this, [this] { Q_EMIT CurrentRowChanged(CurrentRow()); });
    }
    // The source may already have an open dataset, whose earlier signals this model did not
    // receive.
    Rebuild();
}

DataSet *DatasetModel::Set() const
{
    return m_source ? m_source->GetDataSet() : nullptr;
}

void DatasetModel::SetColumnFields(const QStringList &fieldNames)
{
    m_columnNames = fieldNames;
    Rebuild();
}

void DatasetModel::Rebuild()
{
    QList<Field *> columns;
    DataSet *ds = Set();
    if (ds) {
        if (m_columnNames.isEmpty()) {
            for (const auto &f : ds->Fields())
                if (f->Visible())
                    columns << f.get();
        } else {
            // Names the dataset does not know are skipped and later columns close the gap: of A, B
            // and C without B, C becomes column 1.
            for (const QString &n : m_columnNames)
                if (Field *f = ds->FindField(n))
                    columns << f;
        }
    }
    const int rows = ds ? ds->DisplayRowCount() : 0;
    // Compares field pointers in order, so moved columns or newly created fields also cause a full
    // reset.
    if (columns != m_columns) {
        beginResetModel();
        m_columns = columns;
        m_rows = rows;
        endResetModel();
        return;
    }
    // The same columns (a dataset of declared fields closed or opened again):
    // only rows come or go, so the views keep their columns' widths and order
    // instead of laying the header out anew.
    if (rows > m_rows) {
        // Going from 3 rows to 5 announces rows 3 and 4. Growth is told at the end wherever the
        // record was really inserted; the dataChanged below then makes views read all cells again.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (m_rows > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

void DatasetModel::RowChanged()
{
    const int row = CurrentRow();
    // The dataset's row can be -1, or beyond the rows announced so far, and views must not be sent
    // such an index.
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int DatasetModel::CurrentRow() const
{
    DataSet *ds = Set();
    return ds ? ds->CurrentDisplayRow() : -1;
}

Field *DatasetModel::FieldOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DatasetModel::ColumnOfField(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    DataSet *ds = Set();
    Field *f = FieldOfColumn(index.column());
    // Tests the dataset's live count, since m_rows changes only in Rebuild.
    if (!ds || !f || index.row() >= ds->DisplayRowCount())
        return {};
    if (m_cellData) {
        QVariant extra;
        // WithRow lets the callback read this row through the fields. A valid answer wins for
        // whatever role was asked, display text included.
        ds->WithRow(index.row(), [&] { extra = m_cellData(*ds, index.row(), index.column(), role); });
        if (extra.isValid())
            return extra;
    }
    switch (role) {
    case Qt::DisplayRole:
        return ds->DisplayTextAt(index.row(), f->Index());
    case Qt::EditRole:
    case ValueRole:
        return ds->ValueAt(index.row(), f->Index());
    case FieldNameRole:
        return f->FieldName();
    case RecNoRole:
        return index.row() + 1;
    case Qt::TextAlignmentRole:
        if (IsNumeric(f->DataType()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        Field *f = FieldOfColumn(section);
        if (!f)
            return {};
        if (role == Qt::DisplayRole)
            return f->DisplayLabel();
        if (role == FieldNameRole)
            return f->FieldName();
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    Field *f = FieldOfColumn(index.column());
    if (f && !f->ReadOnly() && m_source && m_source->AutoEdit())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataSet *ds = Set();
    Field *f = FieldOfColumn(index.column());
    if (!ds || !f || role != Qt::EditRole || f->ReadOnly())
        return false;
    const QObject *window = Window ? Window() : nullptr;
    if (index.row() != ds->CurrentDisplayRow()) {
        // A field writes to the current record, so the move must come before EditCell and
        // SetValue. Record numbers start at 1, rows at 0.
        const ActingFor acting(window);
        ds->SetRecNo(index.row() + 1);
    }
    ds->EditCell(window);
    f->SetValue(value);
    return true;
}

} // namespace data
