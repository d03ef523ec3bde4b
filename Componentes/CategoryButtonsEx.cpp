/*
 * Creates a category and appends it to the bar; the overload without a colour passes 0, which
 * leaves the category's initial colours untouched.
 */
#include "CategoryButtonsEx.h"

TButtonCategoryEx *TCategoryButtonsEx::AddCategoria(const QString &cap, int cor, bool add)
{
    if (!add)
        return nullptr;
    auto *c = new TButtonCategoryEx(this);
    c->SetCaption(cap);
    if (cor > 0) {
        c->SetColor(cor);
        c->SetGradientColor(clNone);
    }
    AddCategory(c);
    return c;
}

TButtonCategoryEx *TCategoryButtonsEx::AddCategoria(const QString &cap, bool add)
{
    return AddCategoria(cap, 0, add);
}
