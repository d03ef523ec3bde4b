// The main window's side bar that adds coloured categories.
#pragma once

#include "UTButtonCategory.h"

class TCategoryButtonsEx : public TCategoryButtons
{
    Q_OBJECT
public:
    using TCategoryButtons::TCategoryButtons;

    // A category captioned `cap`; a colour above 0 paints it flat in that
    // colour. None when !add.
    TButtonCategoryEx *AddCategoria(const QString &cap, int cor, bool add);
    TButtonCategoryEx *AddCategoria(const QString &cap, bool add);
};
