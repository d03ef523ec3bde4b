// A table model over a data source for grids: one column per visible field,
// headers from the display labels, one row per record in the dataset's order.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace data
{

class DataSource;
class DataSet;
class Field;

class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Extra roles: the field of a column and the raw value of a cell.
    enum Roles { FieldNameRole = Qt::UserRole + 1, ValueRole, RecNoRole };

    explicit DatasetModel(DataSource *source, QObject *parent = nullptr);

    DataSource *Source() const;
    // The fields shown, in column order (visible fields unless set).
    const QList<Field *> &Columns() const { return m_columns; }
    void SetColumnFields(const QStringList &fieldNames);
    Field *FieldOfColumn(int column) const;
    int ColumnOfField(const QString &fieldName) const;

    // Extra data per cell (colours, fonts, alignment): called with the dataset's
    // fields reading that row; return an invalid value for the default.
    using CellData = std::function<QVariant(DataSet &, int row, int column, int role)>;
    void SetCellData(CellData fn) { m_cellData = std::move(fn); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The window the grid sits in, asked when a cell is typed into or its
    // row is moved to (empty: none known).
    std::function<const QObject *()> Window;

    // Moves to the row, edits it as a cell's edit (EditCell, for the grid's
    // window) and assigns the value (posted when the dataset leaves the row
    // or posts).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The current record's row (-1 when none).
    int CurrentRow() const;

Q_SIGNALS:
    // The dataset's current record moved: a grid selects this row.
    void CurrentRowChanged(int row);

private:
    void Rebuild();
    void RowChanged();
    DataSet *Set() const;

    QPointer<DataSource> m_source;
    QList<Field *> m_columns;
    QStringList m_columnNames;
    CellData m_cellData;
    int m_rows = 0;
};

} // namespace data
