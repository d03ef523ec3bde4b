// A spin edit whose value set from code fires no change event unless
// ActiveChangeValue is set; read-only hides the spin buttons. Without
// decimals it takes neither "," nor ".": a count of days is a whole number,
// and "12.5" must never be read as 125 or 12. The key is refused with a
// balloon saying so; a pasted text holding one is refused whole.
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
    QValidator::State validate(QString &text, int &pos) const override;

Q_SIGNALS:
    // The editor's change event.
    void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_activeChangeValue = false;
    bool m_silent = false;
    int m_colorReadOnly = CorSomenteLeituraPadrao;
    int m_color = clDefault;
    int m_colorOriginal = clDefault;
};
