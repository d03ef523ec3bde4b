// The data-aware masked edit (CEP, CPF, CNPJ, telephone): the mask comes from
// the field's edit mask in the original's notation unless one is given;
// pasting keeps only letters and digits, so "12.345-67" pastes 1234567.
#pragma once

#include "CustomEditEx.h"
#include "EditMask.h"

class TDBEditLink;
namespace data
{
class DataSource;
class Field;
} // namespace data

class TDBMaskEditEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TDBMaskEditEx(QWidget *parent = nullptr);

    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::Field *Field() const;
    TDBEditLink *Binding() const { return m_bind; }

    // A mask in the original's notation ("00\.000\-999;0;_"); empty: the field's.
    void SetEditMask(const QString &mascara);
    const TMascaraQt &Mask() const { return m_mask; }
    // What the field stores for the text shown.
    QString StoredText() const;
    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

protected:
    QString FilterPaste(const QString &texto) const override;
    bool SelectAllOnEnter() const override { return false; }
    bool SelectAllOnClick() const override { return false; }
    void DoExit() override;

private:
    void ApplyMask();

    TDBEditLink *m_bind;
    QString m_ownMask;
    TMascaraQt m_mask;
};
