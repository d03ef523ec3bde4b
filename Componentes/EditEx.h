// The program's text edit: upper-case input, optional digits-only and
// no-punctuation filters, focus and read-only colours, the changed flag.
#pragma once

#include "CustomEditEx.h"

class TEditEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TEditEx(QWidget *parent = nullptr);
    void SetAlterado(bool on) { m_alterado = on; }
};
