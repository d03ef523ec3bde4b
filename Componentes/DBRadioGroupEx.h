// A data-aware radio group: the field holds the chosen item's value.
#pragma once

#include "RadioGroupEX.h"

namespace data
{
class DataSource;
class FieldLink;
} // namespace data

class TDBRadioGroupEx : public TRadioGroupEx
{
    Q_OBJECT
public:
    explicit TDBRadioGroupEx(QWidget *parent = nullptr);
    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::FieldLink *Link() const { return m_link; }

private:
    data::FieldLink *m_link;
    bool m_showing = false;
};
