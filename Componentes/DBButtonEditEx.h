// The data-aware button edit: digits only (switched on for good by a numeric
// column) and no-punctuation filters, whole text selected on entry and click.
#pragma once

#include "ButtonEditEx.h"

class TDBEditLink;
namespace data
{
class DataSource;
class Field;
} // namespace data

class TDBButtonEditEx : public TButtonEditEx
{
    Q_OBJECT
public:
    explicit TDBButtonEditEx(QWidget *parent = nullptr);

    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::Field *Field() const;
    TDBEditLink *Binding() const { return m_bind; }
    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

protected:
    void BeforeInput() override;
    void DoExit() override;

private:
    TDBEditLink *m_bind;
};
