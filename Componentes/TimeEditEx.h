// The time edit of the family; adds nothing to its base.
#pragma once

#include <QTimeEdit>

class TTimeEditEx : public QTimeEdit
{
    Q_OBJECT
public:
    using QTimeEdit::QTimeEdit;
};
