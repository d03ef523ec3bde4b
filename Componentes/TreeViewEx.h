// A tree view of the family; adds nothing to its base.
#pragma once

#include <QTreeWidget>

class TTreeViewEx : public QTreeWidget
{
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
};
