// A spin edit whose value set from code fires no change event unless
// ActiveChangeValue is set; read-only hides the spin buttons.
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

Q_SIGNALS:
    // The editor's change event.
    void Change();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool m_activeChangeValue = false;
    bool m_silent = false;
    int m_colorReadOnly = CorSomenteLeituraPadrao;
    int m_color = clDefault;
    int m_colorOriginal = clDefault;
};
