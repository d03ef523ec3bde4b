// A list box of the family; adds nothing to its base.
#pragma once

#include <QListWidget>

class TListBoxEx : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
};
