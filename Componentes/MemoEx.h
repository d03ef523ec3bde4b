// A multi-line text edit of the family; adds nothing to its base.
#pragma once

#include <QPlainTextEdit>

class TMemoEx : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
};
