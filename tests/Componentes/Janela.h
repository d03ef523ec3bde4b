// A shown, active top-level window for widget tests, so that focus moves
// and focus events arrive as they do on a desktop.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

struct Janela {
    QWidget w;
    QLineEdit *outro; // somewhere for the focus to go

    Janela()
    {
        auto *l = new QVBoxLayout(&w);
        outro = new QLineEdit(&w);
        l->addWidget(outro);
    }
    template <class T> T *Add(T *control)
    {
        control->setParent(&w);
        w.layout()->addWidget(control);
        return control;
    }
    void Show()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
    }
    // Moves the focus into the control, as tab would.
    static void Enter(QWidget *c)
    {
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Leave()
    {
        outro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

inline QColor Fundo(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

// Types a text key by key, accented letters included (QTest only knows ASCII).
inline void Digitar(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        const int tecla = c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}
