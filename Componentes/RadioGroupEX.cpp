/*
 * Keeps the items in a list whose index is also the button's id in the exclusive group, so
 * selection by index, by value and by click all meet in the group's checked button. Adding appends
 * to both sides and clearing empties both, which keeps the ids in step.
 */
#include "RadioGroupEX.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroupEx::TRadioGroupEx(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    setAutoFillBackground(false); // transparent over the form
    m_group->setExclusive(true);
    // The group reports the button going off as well as the one going on; passing only the latter
    // gives one Change per new selection and none when it is cleared.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            Q_EMIT Change();
    });
}

void TRadioGroupEx::AddItem(const QString &caption, const QVariant &value)
{
    auto *b = new QRadioButton(caption, this);
    m_group->addButton(b, int(m_items.size()));
    m_layout->addWidget(b);
    m_items.append({b, value.isValid() ? value : QVariant(caption)});
}

void TRadioGroupEx::ClearItems()
{
    // Deleting a button also takes it out of the group and the layout.
    for (const Item &i : m_items)
        delete i.Button;
    m_items.clear();
}

QRadioButton *TRadioGroupEx::Button(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).Button : nullptr;
}

QVariant TRadioGroupEx::ItemValue(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index).Value : QVariant();
}

int TRadioGroupEx::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroupEx::SetItemIndex(int index)
{
    // An index outside the list, such as -1, clears the selection.
    if (QRadioButton *b = Button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton *atual = m_group->checkedButton()) {
        m_group->setExclusive(false); // an exclusive group cannot be left empty otherwise
        atual->setChecked(false);
        m_group->setExclusive(true);
    }
}

QVariant TRadioGroupEx::IndexByValue() const
{
    const int i = ItemIndex();
    return i < 0 ? QVariant(-1) : ItemValue(i);
}

void TRadioGroupEx::SetIndexByValue(const QVariant &value)
{
    // Compared as text, so the number 1 finds an item holding "1".
    const QString procurado = value.toString();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).Value.toString() == procurado) {
            SetItemIndex(i);
            return;
        }
    }
}

QStringList TRadioGroupEx::GetItems() const
{
    QStringList r;
    for (const Item &i : m_items)
        r << i.Button->text();
    return r;
}
