#include "UGradeDados.h"

#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Field.h"
#include "GridLayout.h"

#include <QHeaderView>
#include <QMenu>

TGradeDados::TGradeDados(QWidget *parent) : TDBGridEx(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    QHeaderView *h = horizontalHeader();
    h->setSectionsMovable(true);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    h->setSortIndicator(-1, Qt::AscendingOrder);
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    connect(h, &QHeaderView::sectionClicked, this, [this](int coluna) {
        const QString campo = CampoDaColuna(coluna);
        if (!campo.isEmpty())
            Q_EMIT ColunaClicada(campo);
    });
    connect(h, &QHeaderView::sectionMoved, this, &TGradeDados::Anunciar);
    connect(h, &QHeaderView::sectionResized, this, [this](int coluna) {
        // A width set outside the grid's own fitting is the operator's: kept.
        if (m_silencio == 0 && !GarantindoLarguras())
            ui::SetWidthChosen(*this, coluna, true);
        Anunciar();
    });
    connect(h, &QHeaderView::sortIndicatorChanged, this, [this] {
        if (m_silencio == 0)
            Fotografar();
    });
    connect(h, &QHeaderView::customContextMenuRequested, this, &TGradeDados::MenuCabecalho);
    connect(this, &TDBGridEx::LargurasAjustadas, this, [this] {
        if (m_silencio == 0)
            Fotografar();
    });
}

void TGradeDados::Anunciar()
{
    if (m_silencio > 0)
        return;
    if (GarantindoLarguras())
        return; // taken once the fitting is over
    m_operadorMexeu = true;
    Fotografar();
    Q_EMIT LayoutAlterado();
}

void TGradeDados::SetDataSource(data::DataSource *source)
{
    m_source = source;
    m_layout.clear();
    TDBGridEx::SetDataSource(source);
    data::DatasetModel *m = DatasetModel();
    if (!m)
        return;
    // While the model is being rebuilt its old columns may point at fields
    // already gone: the layout to give back is the last one taken before.
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        ++m_resetando;
        ++m_silencio;
    });
    connect(m, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_layout.isEmpty())
            ui::RestoreGridLayout(*this, m_layout);
        --m_resetando;
        if (--m_silencio == 0)
            Fotografar();
    });
    Fotografar();
}

void TGradeDados::Fotografar()
{
    if (m_resetando == 0 && model() && model()->columnCount() > 0)
        m_layout = ui::SaveGridLayout(*this);
}

data::DataSet *TGradeDados::DataSet() const
{
    return m_source ? m_source->GetDataSet() : nullptr;
}

QString TGradeDados::CampoDaColuna(int coluna) const
{
    const data::Field *f = DatasetModel() ? DatasetModel()->FieldOfColumn(coluna) : nullptr;
    return f ? f->FieldName() : QString();
}

void TGradeDados::MostrarOrdem(const QString &indexFieldNames)
{
    Silencio s(this);
    QString campo = indexFieldNames.section(QLatin1Char(';'), 0, 0);
    const bool desc = campo.endsWith(QLatin1String(":D"), Qt::CaseInsensitive);
    campo = campo.section(QLatin1Char(':'), 0, 0);
    const int coluna = DatasetModel() && !campo.isEmpty() ? DatasetModel()->ColumnOfField(campo) : -1;
    horizontalHeader()->setSortIndicator(coluna, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString TGradeDados::OrdemDoIndicador() const
{
    const QHeaderView *h = horizontalHeader();
    const QString campo = CampoDaColuna(h->sortIndicatorSection());
    if (campo.isEmpty())
        return QString();
    return h->sortIndicatorOrder() == Qt::DescendingOrder ? campo + QStringLiteral(":D") : campo;
}

namespace
{

// While columns fit their content, only as many rows as the screen holds are
// measured: Qt measures a thousand by default, most of them never seen, and a
// long list would pay for it at every opening. The operator's own double
// click on a divider keeps Qt's measure.
class NaTela
{
public:
    explicit NaTela(QTableView *g) : m_h(g->horizontalHeader()), m_antes(m_h->resizeContentsPrecision())
    {
        m_h->setResizeContentsPrecision(1 +
                                        g->viewport()->height() / qMax(1, g->verticalHeader()->defaultSectionSize()));
    }
    ~NaTela() { m_h->setResizeContentsPrecision(m_antes); }
    NaTela(const NaTela &) = delete;
    NaTela &operator=(const NaTela &) = delete;

private:
    QHeaderView *m_h;
    int m_antes;
};

} // namespace

void TGradeDados::AjustarLarguras()
{
    if (!DatasetModel())
        return;
    Silencio s(this);
    const int caractere = fontMetrics().averageCharWidth();
    QHeaderView *h = horizontalHeader();
    const NaTela naTela(this);
    // Never narrower than the title or the rows on screen: a date or a
    // heading wider than the field's width in average characters stays whole.
    for (int c = 0; c < DatasetModel()->columnCount(); ++c)
        if (const data::Field *f = DatasetModel()->FieldOfColumn(c))
            setColumnWidth(c, qMin(qMax(qBound(4, f->DisplayWidth(), 70) * caractere,
                                        qMax(sizeHintForColumn(c), h->sectionSizeHint(c))) +
                                       8,
                                   70 * caractere + 8));
}

void TGradeDados::AjustarAoConteudo()
{
    if (!model())
        return;
    Silencio s(this);
    QHeaderView *h = horizontalHeader();
    const NaTela naTela(this);
    // Wide enough for the title and the rows on screen; a long text stops at
    // a width the screen still holds with its neighbours.
    const int maximo = LarguraMaximaDeTexto();
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!h->isSectionHidden(c))
            setColumnWidth(c, qMin(maximo, qMax(sizeHintForColumn(c), h->sectionSizeHint(c)) + 8));
}

void TGradeDados::AjustarQuandoChegaremLinhas()
{
    QAbstractItemModel *m = model();
    if (!m || m->rowCount() > 0 || m_aoChegarem[0])
        return;
    const auto chegaram = [this] {
        // A row being typed in is no content yet: its save is.
        QAbstractItemModel *atual = model();
        if (!atual || atual->rowCount() == 0 || (DataSet() && DataSet()->Editing()))
            return;
        for (QMetaObject::Connection &c : m_aoChegarem)
            disconnect(c);
        if (!m_operadorMexeu)
            AjustarAoConteudo();
    };
    // Queued: the rows are painted (and measured) once the model has settled.
    m_aoChegarem[0] = connect(m, &QAbstractItemModel::rowsInserted, this, chegaram, Qt::QueuedConnection);
    m_aoChegarem[1] = connect(m, &QAbstractItemModel::modelReset, this, chegaram, Qt::QueuedConnection);
    m_aoChegarem[2] = connect(m, &QAbstractItemModel::dataChanged, this, chegaram, Qt::QueuedConnection);
}

void TGradeDados::MenuCabecalho(const QPoint &pos)
{
    if (!model())
        return;
    QMenu menu(this);
    QHeaderView *h = horizontalHeader();
    for (int visual = 0; visual < model()->columnCount(); ++visual) {
        const int coluna = h->logicalIndex(visual);
        QAction *a = menu.addAction(model()->headerData(coluna, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!h->isSectionHidden(coluna));
        connect(a, &QAction::toggled, this, [this, h, coluna](bool visivel) {
            h->setSectionHidden(coluna, !visivel);
            Anunciar();
        });
    }
    menu.exec(h->mapToGlobal(pos));
}
