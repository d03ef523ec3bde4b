// A text edit with a button at its right end (a look-up opener, as a rule):
// focus and read-only colours and the changed flag; no input filters.
#pragma once

#include "CustomEditEx.h"

class QAction;

class TButtonEditEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TButtonEditEx(QWidget *parent = nullptr);

    // The editor's buttons (one ellipsis button when created).
    int ButtonCount() const { return int(m_buttons.size()); }
    QAction *Button(int index) const { return m_buttons.value(index); }
    int AddButton(const QString &caption);

Q_SIGNALS:
    void ButtonClick(int buttonIndex);

private:
    QList<QAction *> m_buttons;
};
