#include "EditEx.h"

TEditEx::TEditEx(QWidget *parent) : TCustomEditEx(parent)
{
    m_upperCase = true;
    m_filterTyping = true;
    m_filterPaste = true;
}
