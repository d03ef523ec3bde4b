// The currency edit of the forms: a number in the locale's format (decimal
// comma), focus and read-only colours, the changed flag and, optionally,
// punctuation refused as it is typed (pasting is not filtered).
#pragma once

#include "CustomEditEx.h"

class TEditNumericEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TEditNumericEx(QWidget *parent = nullptr);

    // The number shown; 0 when the edit is empty or holds no number.
    double Value() const;
    void SetValue(double v);
    // Whether the edit is empty (no value at all).
    bool IsEmpty() const { return text().trimmed().isEmpty(); }
};
