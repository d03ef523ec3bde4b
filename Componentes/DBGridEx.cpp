#include "DBGridEx.h"

#include "Currency.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "Field.h"
#include "GridLayout.h"
#include "Janela.h"
#include "LegendaDoFormulario.h"
#include "Prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <array>

TDBGridEx::TDBGridEx(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TDBGridExDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *h = horizontalHeader();
    // A column starts narrow and takes the width its title and rows need:
    // the header's default of 100 pixels a column pushes the last columns of
    // a grid of short values off the screen.
    h->setDefaultSectionSize(h->minimumSectionSize());
    h->viewport()->installEventFilter(this);
    // A width the operator drags or fits with a double click is his choice.
    connect(h, &QHeaderView::sectionResized, this, [this](int coluna) {
        if (m_garantindo)
            return;
        if (m_operadorArrasta)
            ui::SetWidthChosen(*this, coluna, true);
        // A width set by code (a layout given back) is checked as well.
        AgendarLarguras();
    });
    connect(h, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int coluna) { ui::SetWidthChosen(*this, coluna, true); });
}

bool TDBGridEx::eventFilter(QObject *object, QEvent *event)
{
    if (object == horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_operadorArrasta = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_operadorArrasta = false;
    }
    return QTableView::eventFilter(object, event);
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
    // A cell typed into, and a row moved to, are the grid's window's.
    m_model->Window = [this] { return ui::JanelaDe(this); };
    // The grid's row and the dataset's record follow each other.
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
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, seguir](const QModelIndex &atual) {
        data::DataSet *ds = m_model->Source() ? m_model->Source()->GetDataSet() : nullptr;
        if (m_syncing || !ds || !ds->Active() || !atual.isValid() || ds->RecNo() == atual.row() + 1)
            return;
        m_syncing = true;
        const auto fim = qScopeGuard([this] { m_syncing = false; });
        try {
            // Leaving the row posts what this window's controls typed into it.
            const data::ActingFor janela(ui::JanelaDe(this));
            ds->SetRecNo(atual.row() + 1);
        } catch (...) {
            // Refused (another window holds the record's edit, or the row
            // could not be posted): the grid goes back to the dataset's row
            // once this change is over.
            QTimer::singleShot(0, this, seguir);
            throw;
        }
    });
    connect(source, &data::DataSource::Scrolled, this, seguir);
    connect(source, &data::DataSource::DataChanged, this, seguir);
    // Rows read or read again may show wider values than the columns hold.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGridEx::AgendarLarguras);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TDBGridEx::AgendarLarguras);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TDBGridEx::AgendarLarguras);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &TDBGridEx::AgendarLarguras);
    AgendarLarguras();
}

void TDBGridEx::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    AgendarLarguras();
}

void TDBGridEx::showEvent(QShowEvent *e)
{
    QTableView::showEvent(e);
    AgendarLarguras();
}

void TDBGridEx::AgendarLarguras()
{
    // Once the model has settled: a save re-reads a row in several steps.
    if (m_larguraAgendada)
        return;
    m_larguraAgendada = true;
    QTimer::singleShot(0, this, [this] {
        m_larguraAgendada = false;
        GarantirLarguras();
    });
}

int TDBGridEx::LarguraMaximaDeTexto() const
{
    return qMax(200, fontMetrics().averageCharWidth() * 45);
}

int TDBGridEx::LarguraParaTexto(const QFontMetrics &aMetricas, const QString &aTexto)
{
    // The cell's 2 pixels each side, the grid line and the quick measure's
    // tenth of room (TextoCabendo), so that nothing is cut.
    const int largura = aMetricas.horizontalAdvance(aTexto);
    return largura + largura / 10 + 8;
}

namespace
{

// The widest text a field of its kind shows: an amount up to 999.999,99, a
// date, a date with its time; empty for the kinds measured by their rows.
QString AmostraDoCampo(const data::Field &f)
{
    switch (f.DataType()) {
    case data::FieldType::Float:
        return f.DisplayTextOf(999999.99);
    case data::FieldType::Bcd:
    case data::FieldType::Currency:
        return f.DisplayTextOf(QVariant::fromValue(Currency::FromRaw(9999999900)));
    case data::FieldType::Date:
        return f.DisplayTextOf(QDate(2088, 12, 28));
    case data::FieldType::DateTime:
        return f.DisplayTextOf(QDateTime(QDate(2088, 12, 28), QTime(23, 58, 58)));
    case data::FieldType::Time:
        return f.DisplayTextOf(QTime(23, 58, 58));
    default:
        return {};
    }
}

bool TextoLivre(data::FieldType t)
{
    return t == data::FieldType::String || t == data::FieldType::Memo || t == data::FieldType::Unknown;
}

} // namespace

int TDBGridEx::LarguraDasLinhas(int coluna) const
{
    const int altura = qMax(1, verticalHeader()->defaultSectionSize());
    const int primeira = qMax(0, rowAt(0));
    // Before the grid is shown its viewport is small: a screenful anyway.
    const int cabem = isVisible() ? viewport()->height() / altura + 1 : 30;
    const int ultima = qMin(m_model->rowCount() - 1, primeira + cabem);
    int maior = 0;
    const auto medir = [&](int linha) {
        const QModelIndex i = m_model->index(linha, coluna);
        const QVariant fonte = i.data(Qt::FontRole);
        const QFontMetrics m(fonte.isValid() ? fonte.value<QFont>() : font());
        maior = qMax(maior, LarguraParaTexto(m, CellText(i)));
    };
    for (int linha = primeira; linha <= ultima; ++linha)
        medir(linha);
    if (const int atual = currentIndex().row(); atual > ultima && atual < m_model->rowCount())
        medir(atual);
    return maior;
}

void TDBGridEx::GarantirLarguras()
{
    if (!m_model || model() != m_model)
        return;
    const QScopedValueRollback garantindo(m_garantindo, true);
    QHeaderView *h = horizontalHeader();
    const int teto = LarguraMaximaDeTexto();
    // The texts that would take more than their share, for the width left over.
    QList<QPair<int, int>> cortados;
    bool mudou = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const data::Field *f = m_model->FieldOfColumn(c);
        if (!f || h->isSectionHidden(c) || ui::WidthChosen(*this, c))
            continue;
        const int linhas = f->DataType() == data::FieldType::Boolean ? 0 : LarguraDasLinhas(c);
        const int titulo = h->sectionSizeHint(c);
        int precisa = 0;
        if (TextoLivre(f->DataType())) {
            const int inteiro = qMax(linhas, titulo);
            precisa = qMin(inteiro, teto);
            if (inteiro > precisa)
                cortados.append({c, inteiro});
        } else {
            // A value is never cut; its title, within reason.
            precisa = qMax(qMax(linhas, qMin(titulo, teto)), LarguraParaTexto(fontMetrics(), AmostraDoCampo(*f)));
        }
        if (h->sectionSize(c) < precisa) {
            h->resizeSection(c, precisa);
            mudou = true;
        }
    }
    int sobra = viewport()->width() - h->length();
    for (const auto &[coluna, inteiro] : cortados) {
        if (sobra <= 0)
            break;
        const int atual = h->sectionSize(coluna);
        const int mais = qMin(sobra, inteiro - atual);
        if (mais > 0) {
            h->resizeSection(coluna, atual + mais);
            sobra -= mais;
            mudou = true;
        }
    }
    if (mudou)
        Q_EMIT LargurasAjustadas();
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

namespace
{

data::Field *CampoDaCelula(const TDBGridEx *grid, const QModelIndex &index)
{
    return grid->DatasetModel() && index.model() == grid->DatasetModel()
               ? grid->DatasetModel()->FieldOfColumn(index.column())
               : nullptr;
}

} // namespace

// Measuring a text shapes it once more than drawing does, for every cell
// painted: a text of the font's first 256 characters (no control characters)
// whose letters, each at its own width and with room to spare, add up to less
// than the width fits without it.
QString TextoCabendo(const QString &aTexto, const QFont &aFonte, int aLargura)
{
    const QFontMetrics m(aFonte);
    // Painting is on the GUI thread alone; the widths follow the font asked for.
    static QFont fonte;
    static std::array<int, 256> larguras{};
    static bool medidas = false;
    if (!medidas || !(fonte == aFonte)) {
        fonte = aFonte;
        medidas = true;
        for (int c = 0; c < 256; ++c)
            larguras[size_t(c)] = m.horizontalAdvance(QChar(c));
    }
    qint64 soma = 0;
    for (const QChar c : aTexto) {
        if (c.unicode() >= 256 || c.unicode() < 32 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
            soma = -1;
            break;
        }
        soma += larguras[c.unicode()];
    }
    if (soma >= 0 && soma + soma / 10 + 2 <= aLargura)
        return aTexto;
    return m.elidedText(aTexto, Qt::ElideRight, aLargura);
}

void DesenharLinha(QPainter &aPintor, const QRect &aRetangulo, int aFlags, const QString &aTexto)
{
    const QFontMetricsF m(aPintor.font());
    // A left-aligned line of the font's own letters (the first 256, no
    // control characters) is drawn at its baseline: the same pixels, without
    // laying it out as a paragraph first. A line taller than the rectangle is
    // cut to it, as the paragraph is.
    if ((aFlags & Qt::AlignHorizontal_Mask) != Qt::AlignLeft || (aFlags & Qt::AlignVertical_Mask) != Qt::AlignTop ||
        std::any_of(aTexto.begin(), aTexto.end(), [](QChar c) {
            return c.unicode() < 32 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() >= 0x100;
        })) {
        aPintor.drawText(aRetangulo, aFlags, aTexto);
        return;
    }
    const QPointF base(aRetangulo.left(), aRetangulo.top() + m.ascent());
    if (m.height() <= aRetangulo.height()) {
        aPintor.drawText(base, aTexto);
        return;
    }
    aPintor.save();
    aPintor.setClipRect(aRetangulo, Qt::IntersectClip);
    aPintor.drawText(base, aTexto);
    aPintor.restore();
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
        // A yes/no field is a check box, ticked or not, as the operator flips it.
        if (const data::Field *f = CampoDaCelula(m_grid, index); f && f->DataType() == data::FieldType::Boolean) {
            const QVariant v = index.data(Qt::EditRole);
            QStyleOptionButton caixa;
            caixa.state = QStyle::State_Enabled | (v.isValid() && v.toBool() ? QStyle::State_On : QStyle::State_Off);
            const QSize tamanho = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &caixa).size();
            caixa.rect = QRect(option.rect.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2), tamanho);
            const QWidget *w = option.widget;
            (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, w);
            painter->restore();
            return;
        }
        const QRect texto = option.rect.adjusted(2, 2, -2, 0);
        const QVariant alinhamento = index.data(Qt::TextAlignmentRole);
        const int flags =
            Qt::TextSingleLine |
            (alinhamento.isValid() ? (alinhamento.toInt() & Qt::AlignHorizontal_Mask) : int(Qt::AlignLeft)) |
            Qt::AlignTop;
        // A text wider than its column ends in "…": a cut number must not
        // read as a smaller one.
        DesenharLinha(*painter, texto, flags, TextoCabendo(m_grid->CellText(index), option.font, texto.width()));
        painter->restore();
    } catch (...) {
        // A cell that cannot be drawn stays as far as it got; the grid goes on.
        painter->restore();
    }
}

QWidget *TDBGridExDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const data::Field *f = CampoDaCelula(m_grid, index);
    if (!f)
        return QStyledItemDelegate::createEditor(parent, option, index);
    if (f->DataType() == data::FieldType::Boolean || f->DataType() == data::FieldType::Blob ||
        !m_grid->CampoEditavel(f->FieldName()))
        return nullptr;
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    if (f->DataType() == data::FieldType::String && f->Size() > 0)
        e->setMaxLength(f->Size());
    return e;
}

void TDBGridExDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    const data::Field *f = CampoDaCelula(m_grid, index);
    if (!e || !f) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    if (e->isModified())
        return; // what the operator is typing stays
    const QVariant v = index.data(data::DatasetModel::ValueRole);
    QString texto;
    if (!v.isValid() || v.isNull())
        texto.clear();
    else if (f->DataType() == data::FieldType::Date)
        texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    else if (v.metaType() == QMetaType::fromType<Currency>())
        texto = v.value<Currency>().ToString(2, QLatin1Char(','));
    else
        texto = index.data(Qt::DisplayRole).toString();
    e->setText(texto);
}

QString TDBGridExDelegate::Recusa(const QModelIndex &index, const QString &texto) const
{
    const data::Field *f = CampoDaCelula(m_grid, index);
    if (!f)
        return {};
    try {
        f->Coerce(texto);
        return {};
    } catch (const data::DataError &) {
        const QString valor = QLatin1Char('\'') + texto.trimmed() + QLatin1Char('\'');
        const data::FieldType t = f->DataType();
        QString motivo;
        if (t == data::FieldType::Date || t == data::FieldType::DateTime)
            motivo = QStringLiteral(" não é uma data válida.");
        else if (t == data::FieldType::Time)
            motivo = QStringLiteral(" não é uma hora válida.");
        else if (t == data::FieldType::Float || t == data::FieldType::Bcd || t == data::FieldType::Currency)
            // An amount is refused as the one reader of typed amounts says it.
            return MensagemValorDigitado(f->DisplayLabel());
        else if (data::IsNumeric(t))
            motivo = QStringLiteral(" não é um valor válido.");
        else
            motivo = QStringLiteral(" não pode ser gravado neste campo.");
        return f->DisplayLabel() + QStringLiteral(": ") + valor + motivo;
    }
}

void TDBGridExDelegate::Avisar(const QString &texto) const
{
    ui::PromptRequest aviso;
    aviso.Text = texto;
    aviso.Caption = LegendaDoFormulario(m_grid);
    aviso.Flags = ui::MbIconError;
    const QScopedValueRollback avisando(m_avisando, true);
    ui::Prompts().Ask(aviso);
}

void TDBGridExDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e || !CampoDaCelula(m_grid, index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (!e->isModified())
        return;
    // Left by the mouse with a text the field cannot take: said, and the old value stays.
    const QString recusa = Recusa(index, e->text());
    if (!recusa.isEmpty()) {
        Avisar(recusa);
        return;
    }
    try {
        model->setData(index, e->text(), Qt::EditRole);
    } catch (const std::exception &erro) {
        Avisar(QString::fromUtf8(erro.what()));
    }
}

bool TDBGridExDelegate::Segurar(QLineEdit *e) const
{
    const QString recusa = e->isModified() ? Recusa(m_grid->currentIndex(), e->text()) : QString();
    if (recusa.isEmpty())
        return false;
    // Refused in the cell: the editor stays open on what was typed.
    QPointer<QLineEdit> editor(e);
    Avisar(recusa);
    if (editor)
        editor->setFocus();
    return true;
}

bool TDBGridExDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(object);
    // The box saying why the text is refused took the focus: the base would
    // commit the same text (a second box) and close the edit, losing what
    // the operator typed.
    if (e && m_avisando && event->type() == QEvent::FocusOut)
        return true;
    // A click on another cell takes the focus to the grid first: the same.
    // So does a click on a button of the same window ("Gerar"): the cell
    // keeps what was typed, not the old value put back without a word.
    if (e && event->type() == QEvent::FocusOut) {
        const QWidget *para = QApplication::focusWidget();
        if (para && para != e && ui::JanelaDe(para) == ui::JanelaDe(m_grid) && Segurar(e))
            return true;
    }
    if (e && event->type() == QEvent::KeyPress) {
        // The keys that leave the cell; the line edit keeps the others.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (Segurar(e))
                return true;
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TDBGridEx::EdicaoRecusada() const
{
    const auto *e = qobject_cast<const QLineEdit *>(indexWidget(currentIndex()));
    const auto *d = qobject_cast<const TDBGridExDelegate *>(itemDelegateForIndex(currentIndex()));
    return e && d && e->isModified() && !d->Recusa(currentIndex(), e->text()).isEmpty();
}

void TDBGridEx::mousePressEvent(QMouseEvent *e)
{
    if (EdicaoRecusada()) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TDBGridEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (EdicaoRecusada()) {
        e->accept();
        return;
    }
    QTableView::mouseReleaseEvent(e);
}

void TDBGridEx::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (EdicaoRecusada()) {
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}
