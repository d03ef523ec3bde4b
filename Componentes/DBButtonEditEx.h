// The data-aware button edit: digits only (switched on for good by a numeric
// column) and no-punctuation filters, whole text selected on entry and click.
// Bound to a numeric column (a client's code, a template's code) "." and ","
// reach the text like digits, and its field's reader decides: a text it
// cannot take ("12.5" in an integer column) is refused with a balloon on
// leaving and on Enter, the text and the focus kept, nothing written to the
// field, never read as another code (125). A form's save stops at it.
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

    // A save stops at a text its field cannot read: the operator is told in
    // a box with the edit's label, the focus back on it. True when refused.
    bool RefuseUnreadable() { return RecusarNaCaixa(); }

protected:
    bool AcceptDigit(QChar c, const TEstadoDigito &estado) const override;
    QString Recusa() const override;
    void BeforeInput() override;
    void DoExit() override;

private:
    TDBEditLink *m_bind;
};
