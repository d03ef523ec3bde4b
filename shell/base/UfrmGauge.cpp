/*
 * Shows progress during a long loop that runs in the interface thread. The caller sets the range,
 * calls Visualize once and SetpIt per step; both process events, without which the window would
 * not repaint.
 */
#include "UfrmGauge.h"

#include "UMDI.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{

// Window of the MDI parent form, or else the active window; the result is null when there is
// neither.
QWidget *JanelaPrincipal()
{
    if (MDI && MDI->FormPai())
        return MDI->FormPai()->window();
    return QApplication::activeWindow();
}

} // namespace

TfrmGauge::TfrmGauge(QWidget *parent) : QDialog(parent ? parent : JanelaPrincipal())
{
    setObjectName(QStringLiteral("frmGauge"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(16);
    setFont(fonte);
    Prompt = new QLabel(this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setFixedHeight(25);
    Gauge->setTextVisible(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addStretch(1);
    layout->addWidget(Gauge);
    // Sized before centring, since rect() is used there: 344 by 93 has its centre at (171, 46).
    setFixedSize(344, 69 + 24);
    // Centred on the main window.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TfrmGauge::Visualize()
{
    show();
    QApplication::processEvents();
}

void TfrmGauge::SetpIt()
{
    Gauge->setValue(Gauge->value() + 1);
    QApplication::processEvents();
}
