// The program's application object: the one place where an exception that
// escaped an event handler, a slot, a timer or a dialog is caught. The
// operator sees its text through the error routine and the program goes on
// with every form as it was. A button clicked while a drop-down list is open
// is clicked once the list closed.
#pragma once

#include <QApplication>
#include <exception>

class TAplicacao : public QApplication
{
    Q_OBJECT
public:
    TAplicacao(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The error routine: the error's text in an error box with the caption given
// (the active window's title when empty). A silent cancel shows nothing.
void MostrarErro(const std::exception &e, const QString &aLegenda = QString());
