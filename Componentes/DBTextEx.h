// A data-aware label: shows the field's display text of the current record.
#pragma once

#include <QLabel>

namespace data
{
class DataSource;
class FieldLink;
} // namespace data

class TDBTextEx : public QLabel
{
    Q_OBJECT
public:
    explicit TDBTextEx(QWidget *parent = nullptr);
    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);

private:
    data::FieldLink *m_link;
};
