// A progress bar over real numbers (byte counts of a download do not fit the
// platform's integers) that advances by Step.
#pragma once

#include <QProgressBar>

class TProgressBarEx : public QProgressBar
{
    Q_OBJECT
public:
    explicit TProgressBarEx(QWidget *parent = nullptr);

    double Step() const { return m_step; }
    void SetStep(double step) { m_step = step; }
    double Position() const { return m_position; }
    void SetPosition(double position);
    double Max() const { return m_max; }
    void SetMax(double max);
    double Min() const { return m_min; }
    void SetMin(double min);
    // Advances by Step while below the maximum.
    void StepIt();

private:
    void Show();

    double m_step = 1.0;
    double m_position = 0;
    double m_min = 0;
    double m_max = 100;
};
