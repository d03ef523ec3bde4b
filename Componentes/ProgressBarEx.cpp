/*
 * Keeps position and limits as doubles and repaints the integer bar as a fraction of the range
 * after each change to them.
 */
#include "ProgressBarEx.h"

namespace
{
constexpr int Escala = 10000; // the platform bar shows ten-thousandths of the range
}

TProgressBarEx::TProgressBarEx(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, Escala);
    Show();
}

void TProgressBarEx::SetPosition(double position)
{
    // The upper bound never falls below the minimum, as `qBound` needs.
    m_position = qBound(m_min, position, qMax(m_min, m_max));
    Show();
}

void TProgressBarEx::SetMax(double max)
{
    m_max = max;
    if (m_position > m_max)
        m_position = qMax(m_min, m_max);
    Show();
}

void TProgressBarEx::SetMin(double min)
{
    m_min = min;
    if (m_position < m_min)
        m_position = m_min;
    Show();
}

void TProgressBarEx::StepIt()
{
    if (m_position < m_max)
        SetPosition(m_position + m_step);
}

void TProgressBarEx::Show()
{
    const double faixa = m_max - m_min;
    // Position 50 in 0 to 200 shows 2500; an empty range shows 0.
    setValue(faixa > 0 ? int((m_position - m_min) / faixa * Escala + 0.5) : 0);
}
