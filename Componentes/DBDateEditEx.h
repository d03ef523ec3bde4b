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

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void Typed();
    void Store();

    data::FieldLink *m_link;
    bool m_showing = false;
};
