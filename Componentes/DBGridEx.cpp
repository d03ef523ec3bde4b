#include "DBGridEx.h"

#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Field.h"

#include <QHeaderView>
#include <QPainter>

TDBGridEx::TDBGridEx(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TDBGridExDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TDBGridEx::SetCorZebrado(int cor)
{
    m_corZebrado = cor;
    viewport()->update();
}

void TDBGridEx::SetDataSource(data::DataSource *source)
{
    auto *antigo = m_model;
    m_model = source ? new data::DatasetModel(source, this) : nullptr;
    setModel(m_model);
    delete antigo;
    if (!m_model)
        return;
    // The grid's row and the dataset's record follow each other.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        data::DataSet *ds = m_model->Source() ? m_model->Source()->GetDataSet() : nullptr;
        if (m_syncing || !ds || !ds->Active() || !atual.isValid() || ds->RecNo() == atual.row() + 1)
            return;
        m_syncing = true;
        ds->SetRecNo(atual.row() + 1);
        m_syncing = false;
    });
    auto seguir = [this] {
        if (m_syncing || !m_model)
            return;
        const int linha = m_model->CurrentRow();
        if (linha < 0 || linha >= m_model->rowCount())
            return;
        m_syncing = true;
        setCurrentIndex(m_model->index(linha, qMax(0, currentIndex().column())));
        m_syncing = false;
    };
    connect(source, &data::DataSource::Scrolled, this, seguir);
    connect(source, &data::DataSource::DataChanged, this, seguir);
}

bool TDBGridEx::MemoColumn(int column) const
{
    if (!m_model || model() != m_model)
        return false;
    const data::Field *f = m_model->FieldOfColumn(column);
    return f && f->DataType() == data::FieldType::Memo;
}

QColor TDBGridEx::CellBackground(const QModelIndex &index, bool selected) const
{
    if (selected)
        return palette().color(QPalette::Highlight);
    const QVariant proprio = index.data(Qt::BackgroundRole);
    if (proprio.isValid())
        return proprio.value<QBrush>().color();
    // Record numbers count from 1: the first row is odd and striped.
    if ((index.row() + 1) % 2 == 1) {
        const QColor z = CorParaQColor(m_corZebrado);
        if (z.isValid())
            return z;
    }
    return palette().color(QPalette::Base);
}

QColor TDBGridEx::CellTextColor(const QModelIndex &index) const
{
    const QVariant proprio = index.data(Qt::ForegroundRole);
    if (proprio.isValid())
        return proprio.value<QBrush>().color();
    return CorParaQColor(clBtnText);
}

QString TDBGridEx::CellText(const QModelIndex &index) const
{
    if (MemoColumn(index.column())) {
        // The whole memo on one line, clipped by the cell.
        QString t = index.data(data::DatasetModel::ValueRole).toString();
        t.replace(QLatin1String("\r\n"), QLatin1String(" "));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return t;
    }
    return index.data(Qt::DisplayRole).toString();
}

TDBGridExDelegate::TDBGridExDelegate(TDBGridEx *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

void TDBGridExDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    try {
        const bool selecionada = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, m_grid->CellBackground(index, selecionada));
        painter->setPen(m_grid->CellTextColor(index));
        painter->setFont(option.font);
        painter->setClipRect(option.rect);
        const QRect texto = option.rect.adjusted(2, 2, -2, 0);
        const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
        const int flags =
            Qt::TextSingleLine |
            (alinhamento.isValid() ? (alinhamento.toInt() & Qt::AlignHorizontal_Mask) : int(Qt::AlignLeft)) |
            Qt::AlignTop;
        painter->drawText(texto, flags, m_grid->CellText(index));
        painter->restore();
    } catch (...) {
        // A cell that cannot be drawn stays as far as it got; the grid goes on.
        painter->restore();
    }
}
