/*
 * Adds hinted buttons to a category, binding an action when there is one; without an action the
 * short overload's hint is empty.
 */
#include "UTButtonCategory.h"

#include <QAction>

TButtonItem *TButtonCategoryEx::AddItem(const QString &Cap, QAction *act, bool add)
{
    if (!add)
        return nullptr;
    TButtonItem *b = AddButton();
    b->SetHint(Cap);
    if (act)
        b->SetAction(act);
    return b;
}

TButtonItem *TButtonCategoryEx::AddItem(QAction *act, bool add)
{
    return AddItem(act ? act->text() : QString(), act, add);
}
