/*
 * Builds a fixed-size panel with a caption above a progress bar, which starts at 0 and is advanced
 * from outside through Barra.
 */
#include "UJanelaDownload.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// Qt::Dialog keeps this a window of its own even when it has a parent.
TJanelaDownload::TJanelaDownload(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmDownload"));
    setFixedSize(400, 200);
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlDownload"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setLineWidth(3);
    auto *texto = new QLabel(QStringLiteral("Download em andamento"), painel);
    QFont f = texto->font();
    f.setPointSize(12);
    f.setBold(true);
    texto->setFont(f);
    texto->setAlignment(Qt::AlignCenter);
    m_barra = new QProgressBar(painel);
    m_barra->setObjectName(QStringLiteral("ProgressBar"));
    m_barra->setFixedHeight(30);
    m_barra->setValue(0);
    auto *lp = new QVBoxLayout(painel);
    lp->setContentsMargins(3, 3, 3, 3);
    // Stretch 1 gives the caption all the spare height; the bar keeps its fixed 30 pixels.
    lp->addWidget(texto, 1);
    lp->addWidget(m_barra);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(painel);
    // Centred on the main window when there is one.
    if (QWidget *principal = QApplication::activeWindow())
        move(principal->geometry().center() - rect().center());
}
