// A spin edit whose value set from code fires no change event unless
// ActiveChangeValue is set; read-only hides the spin buttons. Without
// decimals it holds a whole number read as every typed number is ("1.500"
// is 1500): a "," or "." typed or pasted stays in the text, and a text that
// is no whole number ("12.5") is refused on leaving and on Enter with a
// balloon, the focus and the text as typed kept; it is never taken as 125,
// 12 or 15. The value meanwhile is the last one read, so a form asks
// RefuseUnreadable before it takes the value.
#pragma once

#include "Cores.h"

#include <QDoubleSpinBox>

class TSpinEditEx : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEditEx(QWidget *parent = nullptr);

    double Value() const { return value(); }
    void SetValue(double v);
    bool ActiveChangeValue() const { return m_activeChangeValue; }
    void SetActiveChangeValue(bool on) { m_activeChangeValue = on; }
    int ColorReadOnly() const { return m_colorReadOnly; }
    void SetColorReadOnly(int cor) { m_colorReadOnly = cor; }
    int Color() const { return m_color; }
    void SetColor(int cor);
    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

    // The text holds a mark but no whole number of the range.
    bool Unreadable() const;
    // When Unreadable: the operator is told in a box with the edit's label,
    // and the focus comes back to it. True when refused.
    bool RefuseUnreadable();
    // Why the text is refused.
    QString RefusalText() const;

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    double valueFromText(const QString &text) const override;

Q_SIGNALS:
    // The editor's change event.
    void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // The text without prefix, suffix and blanks around.
    QString Number(const QString &text) const;
    bool HasMark(const QString &text) const;

    bool m_activeChangeValue = false;
    bool m_silent = false;
    int m_colorReadOnly = CorSomenteLeituraPadrao;
    int m_color = clDefault;
    int m_colorOriginal = clDefault;
};
