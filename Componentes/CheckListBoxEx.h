// A list of check boxes whose current item is read and set by its text.
#pragma once

#include <QListWidget>

class TCheckListBoxEx : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index) { setCurrentRow(index); }
    bool Checked(int index) const;
    void SetChecked(int index, bool on);

    // The text of the current item; null when there is none.
    QVariant IndexByValue() const;
    // Moves to the first item whose text equals the value's text; else nothing changes.
    void SetIndexByValue(const QVariant &value);
    QStringList GetItems() const;
    // Replaces every item by one unchecked item per line.
    void SetItems(const QStringList &linhas);
};
