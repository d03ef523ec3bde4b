// The currency edit of the forms: a number in the locale's format (decimal
// comma), focus and read-only colours, the changed flag and, optionally,
// punctuation refused as it is typed (pasting is not filtered). Digits, sign,
// "," and "." reach the text and the one reader of typed numbers decides
// when the edit is left ("1.500" is 1500, "12.5" is 12,50): a text it cannot
// read one way is refused with a balloon, the text and the focus kept, never
// turned into another number. Set to whole numbers (a count of hours, a
// port), a decimal part is refused the same way, never rounded. A form asks
// RefuseUnreadable before it takes the value.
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

    bool Inteiro() const { return m_inteiro; }
    // Whole numbers only; the punctuation filter goes off, as dropping a mark
    // would change the number.
    void SetInteiro(bool on);
    // The text holds no number the edit can take.
    bool Unreadable() const;
    // When Unreadable: the operator is told in a box with the edit's label,
    // and the focus comes back to it. True when refused.
    bool RefuseUnreadable();

protected:
    void DoExit() override;

private:
    QString RefusalText() const;

    bool m_inteiro = false;
};
