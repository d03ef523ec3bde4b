/*
 * Draws a side bar in three levels: the bar stacks categories, a category lays its buttons out in
 * a grid, and a button paints its own icon and wrapped caption. Button height depends on width, so
 * heightForWidth and paintEvent share the same margin, icon gap and caption text. Categories paint
 * their own background from two stored colours. Buttons are children of their category, and
 * ClearCategories deletes the categories with everything in them.
 */
#include "CategoryButtons.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

TButtonItem::TButtonItem(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    // As wide as its share of the bar, as tall as its wrapped caption.
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag in the policy, layouts would not ask heightForWidth for the height.
    p.setHeightForWidth(true);
    setSizePolicy(p);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
}

namespace
{

constexpr int MargemBotao = 3;

// Drops the mnemonic marker so that it is neither measured nor drawn: "&Abrir" becomes "Abrir".
QString Legenda(const QString &texto)
{
    QString t = texto;
    return t.remove(QLatin1Char('&'));
}

} // namespace

int TButtonItem::heightForWidth(int largura) const
{
    // At width 64 the caption wraps within 58 pixels; the lower bound of 1 keeps the rectangle
    // valid for very narrow widths.
    const int util = qMax(1, largura - 2 * MargemBotao);
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, util, 10000), Qt::AlignHCenter | Qt::TextWordWrap, Legenda(text()));
    const int figura = icon().isNull() ? 0 : iconSize().height() + 2;
    // With a 24 pixel icon and a 26 pixel caption this gives 6 + 26 + 26 = 58.
    return 2 * MargemBotao + figura + (text().isEmpty() ? 0 : r.height());
}

QSize TButtonItem::sizeHint() const
{
    return {64, heightForWidth(64)};
}

QSize TButtonItem::minimumSizeHint() const
{
    // The button may shrink to 40, yet the height is that of width 64; the real height at a
    // narrower width comes from heightForWidth.
    return {40, heightForWidth(64)};
}

void TButtonItem::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // The panel as the style draws it (raised under the mouse), then the
    // picture and the wrapped caption of our own.
    opt.text.clear();
    // With text and icon emptied the style draws only the panel, so nothing appears twice.
    opt.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    int y = MargemBotao;
    if (!icon().isNull()) {
        const QSize tam = iconSize();
        const QIcon::Mode modo = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&p, QRect((width() - tam.width()) / 2, y, tam.width(), tam.height()), Qt::AlignCenter, modo);
        y += tam.height() + 2;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(QRect(MargemBotao, y, width() - 2 * MargemBotao, height() - y), Qt::AlignHCenter | Qt::TextWordWrap,
               Legenda(text()));
}

void TButtonItem::SetHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(hint);
}

void TButtonItem::SetAction(QAction *act)
{
    m_action = act;
    if (act) {
        setDefaultAction(act);
        // setDefaultAction has just put the action's tooltip on the button, so this must come
        // after it.
        setToolTip(m_hint); // the category's own hint stays
    }
}

TButtonCategory::TButtonCategory(QWidget *parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_buttons(new QGridLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    layout->addWidget(m_caption);
    layout->addLayout(m_buttons);
}

QString TButtonCategory::Caption() const
{
    return m_caption->text();
}
void TButtonCategory::SetCaption(const QString &caption)
{
    m_caption->setText(caption);
}

void TButtonCategory::SetColor(int cor)
{
    m_color = cor;
    update();
}

void TButtonCategory::SetGradientColor(int cor)
{
    m_gradientColor = cor;
    update();
}

TButtonItem *TButtonCategory::AddButton()
{
    auto *b = new TButtonItem(this);
    const int n = int(m_items.size());
    // Fills two columns row by row: the fifth button has n = 4 and lands in row 2, column 0.
    m_buttons->addWidget(b, n / 2, n % 2);
    m_items.append(b);
    return b;
}

void TButtonCategory::paintEvent(QPaintEvent *)
{
    const QColor cor = CorParaQColor(m_color);
    // A marker colour such as the initial clDefault is invalid here, so nothing is painted and the
    // parent's background shows.
    if (!cor.isValid())
        return;
    QPainter p(this);
    const QColor fim = CorParaQColor(m_gradientColor);
    // A second colour without a real value, clDefault included, also gives a flat fill.
    if (m_gradientColor == clNone || !fim.isValid()) {
        p.fillRect(rect(), cor);
    } else {
        QLinearGradient g(rect().topLeft(), rect().topRight());
        g.setColorAt(0, cor);
        g.setColorAt(1, fim);
        p.fillRect(rect(), g);
    }
}

TCategoryButtons::TCategoryButtons(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch(1);
}

void TCategoryButtons::AddCategory(TButtonCategory *category)
{
    // The stretch from the constructor must stay last to keep the categories at the top; the first
    // category goes in at index 0, before it.
    m_layout->insertWidget(m_layout->count() - 1, category);
    m_categories.append(category);
}

void TCategoryButtons::ClearCategories()
{
    // Deleted widgets leave the layout by themselves and the stretch remains, but pointers
    // obtained earlier from Categories become dangling.
    qDeleteAll(m_categories);
    m_categories.clear();
}
