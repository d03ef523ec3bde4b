// The borderless wait window shown while the update package downloads.
#pragma once

#include <QWidget>

class QProgressBar;

class TJanelaDownload : public QWidget
{
public:
    explicit TJanelaDownload(QWidget *parent = nullptr);
    QProgressBar *Barra() const { return m_barra; }

private:
    QProgressBar *m_barra;
};
