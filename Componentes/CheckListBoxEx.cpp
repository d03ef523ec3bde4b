/*
 * Reads and changes rows through their check state and text, with the list owning its items.
 */
#include "CheckListBoxEx.h"

bool TCheckListBoxEx::Checked(int index) const
{
    const QListWidgetItem *i = item(index);
    // item gives null for an index out of range, which counts as unchecked.
    return i && i->checkState() == Qt::Checked;
}

void TCheckListBoxEx::SetChecked(int index, bool on)
{
    if (QListWidgetItem *i = item(index))
        i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QVariant TCheckListBoxEx::IndexByValue() const
{
    const int i = currentRow();
    // The null value tells "no current item" apart from an item with empty text.
    return i < 0 ? QVariant() : QVariant(item(i)->text());
}

void TCheckListBoxEx::SetIndexByValue(const QVariant &value)
{
    const QString procurado = value.toString();
    for (int i = 0; i < count(); ++i) {
        // The comparison is exact, case included.
        if (item(i)->text() == procurado) {
            setCurrentRow(i);
            return;
        }
    }
}

QStringList TCheckListBoxEx::GetItems() const
{
    QStringList r;
    for (int i = 0; i < count(); ++i)
        r << item(i)->text();
    return r;
}

void TCheckListBoxEx::SetItems(const QStringList &linhas)
{
    clear();
    for (const QString &l : linhas) {
        // Passing the list as parent already appends the item.
        auto *i = new QListWidgetItem(l, this);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
}
