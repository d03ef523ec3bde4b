// A side-bar category that adds its buttons from actions.
#pragma once

#include "CategoryButtons.h"

class TButtonCategoryEx : public TButtonCategory
{
    Q_OBJECT
public:
    using TButtonCategory::TButtonCategory;

    // A button hinted `Cap`, bound to `act` when given; none when !add.
    TButtonItem *AddItem(const QString &Cap, QAction *act, bool add);
    // The same hinted with the action's caption.
    TButtonItem *AddItem(QAction *act, bool add);
};
