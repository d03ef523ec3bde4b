// A group box of the family; adds nothing to its base.
#pragma once

#include <QGroupBox>

class TGroupBoxEx : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
};
