// A check box drawn over the form's background (transparent).
#pragma once

#include <QCheckBox>

class TCheckBoxEx : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};
