// The plain data grid of the status and generation forms: rows striped from
// the first in CorZebrado, text in the button-text colour 2 pixels in from
// the cell's corner, memo columns showing their text. A colour that the
// model gives a cell (background or text role) wins over the stripes, so
// forms colour rows through their model.
//
// Its columns are never narrower than what their fields show: an amount up
// to "R$ 999.999,99", a date or a date-time in the field's format, and the
// texts and titles on screen up to a width that leaves room for the other
// columns; width the grid has to spare goes to the texts still cut. The
// fitting runs after the rows are read or read again (a save), and when the
// grid grows; it only widens, and leaves alone a width the operator chose.
#pragma once

#include "Cores.h"

#include <QStyledItemDelegate>
#include <QTableView>

class QFontMetrics;
class QLineEdit;
class QMouseEvent;
class QPainter;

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

    // The fields the operator may type into, where the grid edits (empty:
    // every field that is not read-only).
    void SetCamposEditaveis(const QStringList &campos) { m_editaveis = campos; }
    bool CampoEditavel(const QString &campo) const
    {
        return m_editaveis.isEmpty() || m_editaveis.contains(campo, Qt::CaseInsensitive);
    }

    // The cell being edited holds a text its field refuses (already said to
    // the operator): the grid keeps the cell open rather than move.
    bool EdicaoRecusada() const;

    // Widens the columns to what they show now (see above).
    void GarantirLarguras();
    // True while GarantirLarguras resizes: not the operator's doing.
    bool GarantindoLarguras() const { return m_garantindo; }
    // The width past which one text column is cut rather than crowd the others.
    int LarguraMaximaDeTexto() const;
    // The width a cell needs to show the text whole in the font.
    static int LarguraParaTexto(const QFontMetrics &aMetricas, const QString &aTexto);

Q_SIGNALS:
    // GarantirLarguras widened one or more columns.
    void LargurasAjustadas();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // A click on another cell leaves a refused cell open with its text.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void AgendarLarguras();
    // The widest text of the column among the rows on screen and the current one.
    int LarguraDasLinhas(int coluna) const;

    QStringList m_editaveis;
    bool m_garantindo = false;
    bool m_larguraAgendada = false;
    bool m_operadorArrasta = false;
    int m_corZebrado = clInfoBk;
    data::DatasetModel *m_model = nullptr;
    bool m_syncing = false;
};

// A cell's text as it fits the width in the font, ended in "…" when cut
// (what QFontMetrics::elidedText gives, most texts without measuring them).
QString TextoCabendo(const QString &aTexto, const QFont &aFonte, int aLargura);

// Draws a cell's line of text in the rectangle as QPainter::drawText(rect,
// flags, text) does.
void DesenharLinha(QPainter &aPintor, const QRect &aRetangulo, int aFlags, const QString &aTexto);

// Paints the cells of a TDBGridEx and, where the grid edits, edits them as
// text: what is typed reaches the field through its own setter (amounts read
// as Brazilians type them, dates as dd/mm/yyyy), and a text the field cannot
// take is refused in the cell with a message, the old value kept. Boolean
// cells are flipped by their forms, never typed. Tab, Enter, an arrow key
// and a click on another cell alike leave a refused text open in its cell
// for correction, after one message.
class TDBGridExDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDBGridExDelegate(TDBGridEx *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Why the field of the cell cannot take the text; empty when it can.
    QString Recusa(const QModelIndex &index, const QString &texto) const;

Q_SIGNALS:
    // GarantirLarguras widened one or more columns.
    void LargurasAjustadas();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void Avisar(const QString &texto) const;
    // Says why the edit's text is refused and keeps the edit open with the
    // focus; false when the text is taken.
    bool Segurar(QLineEdit *e) const;

    TDBGridEx *m_grid;
    // While the box of a refusal is open it holds the focus: the cell's
    // edit losing it then is neither committed nor closed.
    mutable bool m_avisando = false;
};
