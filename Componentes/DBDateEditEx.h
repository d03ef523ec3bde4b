// The data-aware date edit of the record forms. A date goes into the field
// when picked from the calendar, on Enter, on leaving and before a post; an
// emptied edit stores NULL. A date
// that does not exist (31/02/2024) is refused: the edit shows an error mark
// and the field keeps its value until a valid date is typed.
#pragma once

#include "CustomDateEdit.h"

namespace data
{
class DataSource;
class Field;
class FieldLink;
} // namespace data

class TDBDateEditEx : public TCustomDateEdit
{
    Q_OBJECT
public:
    explicit TDBDateEditEx(QWidget *parent = nullptr);

    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::FieldLink *Link() const { return m_link; }

    // The typed text is a whole date that does not exist.
    bool Invalid() const { return m_invalid; }
    // The error mark's text.
    static QString InvalidText() { return QStringLiteral("Data inválida"); }
    QAction *ErrorMark() const { return m_mark; }

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void Typed();
    void Store();
    void Mark(bool invalid);
    bool Blank() const;

    data::FieldLink *m_link;
    QAction *m_mark;
    bool m_invalid = false;
    bool m_showing = false;
};
