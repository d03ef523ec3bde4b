// A radio group whose items carry a value besides their caption; the
// selection is read and set by value. Transparent, as the forms expect.
#pragma once

#include <QGroupBox>
#include <QVariant>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

class TRadioGroupEx : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroupEx(QWidget *parent = nullptr);

    // Adds an item; a null value stands for the item's caption.
    void AddItem(const QString &caption, const QVariant &value = {});
    void ClearItems();
    int Count() const { return int(m_items.size()); }
    QRadioButton *Button(int index) const;
    QVariant ItemValue(int index) const;

    int ItemIndex() const;
    void SetItemIndex(int index);

    // The value of the selected item; the integer -1 when none is selected.
    QVariant IndexByValue() const;
    // Selects the first item whose value, as text, equals the value's text;
    // when none does, the selection stays.
    void SetIndexByValue(const QVariant &value);
    // The captions in order.
    QStringList GetItems() const;

Q_SIGNALS:
    void Change();

private:
    struct Item {
        QRadioButton *Button;
        QVariant Value;
    };
    QList<Item> m_items;
    QButtonGroup *m_group;
    QVBoxLayout *m_layout;
};
