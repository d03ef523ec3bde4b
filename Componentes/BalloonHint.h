// The balloon warning of the edit controls: a title and a description in a
// small window pointing at the middle of the control's bottom edge, shown at
// once with the system's warning sound and hidden after a while.
#pragma once

#include <QFrame>

class QLabel;
class QTimer;

class TBalloonHint : public QFrame
{
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget *parent = nullptr);

    QString Title() const;
    QString Description() const;
    // Shows the balloon with its tip at `ponta` (screen coordinates).
    void ShowAt(const QString &title, const QString &description, const QPoint &ponta, int hideAfterMs);
    // The point the balloon's tip was put at last.
    QPoint Tip() const { return m_ponta; }

private:
    QLabel *m_title;
    QLabel *m_description;
    QTimer *m_timer;
    QPoint m_ponta;
};

// The one balloon of the program (created on first use).
TBalloonHint &Balao();
// Shows `mensagem` titled "Alerta" under the middle of `controle` for two seconds.
void MostrarAlerta(QWidget *controle, const QString &mensagem);
