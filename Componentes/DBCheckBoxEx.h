// A data-aware check box drawn over the form's background. The field holds
// ValueChecked or ValueUnchecked (true/false unless set, "S"/"N" for the
// one-character yes/no columns); any other value shows unchecked.
#pragma once

#include "CheckBoxEx.h"

#include <QVariant>

namespace data
{
class DataSource;
class FieldLink;
} // namespace data

class TDBCheckBoxEx : public TCheckBoxEx
{
    Q_OBJECT
public:
    explicit TDBCheckBoxEx(QWidget *parent = nullptr);
    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::FieldLink *Link() const { return m_link; }

    QVariant ValueChecked() const { return m_checked; }
    void SetValueChecked(const QVariant &v) { m_checked = v; }
    QVariant ValueUnchecked() const { return m_unchecked; }
    void SetValueUnchecked(const QVariant &v) { m_unchecked = v; }

private:
    data::FieldLink *m_link;
    QVariant m_checked = true;
    QVariant m_unchecked = false;
    bool m_showing = false;
};
