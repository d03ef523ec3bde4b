#include "SpinEditEx.h"

#include <QFocusEvent>

TSpinEditEx::TSpinEditEx(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(0);
    setRange(-2147483647.0, 2147483647.0);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_silent)
            Q_EMIT Change();
    });
}

void TSpinEditEx::SetValue(double v)
{
    if (m_activeChangeValue) {
        setValue(v);
        return;
    }
    const bool antes = m_silent;
    m_silent = true;
    setValue(v);
    m_silent = antes;
}

void TSpinEditEx::SetColor(int cor)
{
    m_color = m_colorOriginal = cor;
    if (!isReadOnly())
        PintarFundo(this, cor);
}

void TSpinEditEx::SetReadOnlyEx(bool on)
{
    setReadOnly(on);
    setButtonSymbols(on ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    PintarFundo(this, on ? m_colorReadOnly : m_colorOriginal);
}

void TSpinEditEx::focusInEvent(QFocusEvent *e)
{
    QDoubleSpinBox::focusInEvent(e);
    if (!isReadOnly())
        m_colorOriginal = m_color;
}

void TSpinEditEx::focusOutEvent(QFocusEvent *e)
{
    PintarFundo(this, isReadOnly() ? m_colorReadOnly : m_colorOriginal);
    QDoubleSpinBox::focusOutEvent(e);
}
