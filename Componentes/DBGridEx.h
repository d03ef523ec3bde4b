// The plain data grid of the status and generation forms: rows striped from
// the first in CorZebrado, text in the button-text colour 2 pixels in from
// the cell's corner, memo columns showing their text. A colour that the
// model gives a cell (background or text role) wins over the stripes, so
// forms colour rows through their model.
#pragma once

#include "Cores.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace data
{
class DataSource;
class DatasetModel;
} // namespace data

class TDBGridEx : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGridEx(QWidget *parent = nullptr);

    // Shows the dataset of the source (a model of its own) and follows its record.
    void SetDataSource(data::DataSource *source);
    data::DatasetModel *DatasetModel() const { return m_model; }

    int CorZebrado() const { return m_corZebrado; }
    void SetCorZebrado(int cor);

    // What a cell is painted with.
    QColor CellBackground(const QModelIndex &index, bool selected) const;
    QColor CellTextColor(const QModelIndex &index) const;
    QString CellText(const QModelIndex &index) const;
    bool MemoColumn(int column) const;

private:
    int m_corZebrado = clInfoBk;
    data::DatasetModel *m_model = nullptr;
    bool m_syncing = false;
};

// Paints the cells of a TDBGridEx.
class TDBGridExDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDBGridExDelegate(TDBGridEx *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TDBGridEx *m_grid;
};
