// The progress dialog of the generators that walk over the clients: caption,
// a prompt and a gauge. It is window-modal over the main window, so while a
// generation runs the operator's clicks cannot start a second one or close
// anything, yet every step lets the windows repaint.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmGauge : public QDialog
{
    Q_OBJECT
public:
    // Without a parent it stands over the main window.
    explicit TfrmGauge(QWidget *parent = nullptr);

    QLabel *Prompt;
    // Minimum, maximum and progress are set by the caller.
    QProgressBar *Gauge;

    // Shows the dialog without waiting and paints it at once.
    void Visualize();
    // One step more; pending events are handled.
    void SetpIt();
};
