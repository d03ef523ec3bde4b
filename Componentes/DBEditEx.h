// The data-aware text edit of the record forms. Bound to a numeric column it
// filters like digits only (the point and the comma too: the one reader of
// typed numbers decides, and where no decimals are taken a decimal part is
// refused on leaving, never dropped), selects its whole text on entry and
// click, keeps the value between MinValue and MaxValue (0: no limit) with a
// balloon warning, and limits the decimals typed. It writes its text back
// into the field when left; an emptied numeric edit stores NULL, or zero
// where the field requires a value; a save stops at a number it cannot read.
#pragma once

#include "CustomEditEx.h"

class TDBEditLink;
namespace data
{
class DataSource;
class Field;
} // namespace data

class TDBEditEx : public TCustomEditEx
{
    Q_OBJECT
public:
    explicit TDBEditEx(QWidget *parent = nullptr);

    void SetDataSource(data::DataSource *source);
    void SetDataField(const QString &name);
    data::Field *Field() const;
    TDBEditLink *Binding() const { return m_bind; }

    int Decimais() const { return m_decimais; }
    // Cuts MinValue and MaxValue to n decimals.
    void SetDecimais(int n);
    double MaxValue() const { return m_maxValue; }
    // Raises Decimais to the value's own decimals when they are more.
    void SetMaxValue(double v);
    double MinValue() const { return m_minValue; }
    void SetMinValue(double v);

    bool ReadOnlyEx() const { return isReadOnly(); }
    void SetReadOnlyEx(bool on);

    // A save stops at a number its field cannot read ("0.500"): the operator
    // is told with the caption of the edit, and the focus comes back to it.
    // True when refused.
    bool RefuseUnreadable();

protected:
    bool AcceptDigit(QChar c, const TEstadoDigito &estado) const override;
    void BeforeInput() override;
    bool SelectAllOnEnter() const override;
    bool SelectAllOnClick() const override;
    void DoEnter() override;
    void DoExit() override;

private:
    // The limit check; false when the text was corrected and the focus stays.
    bool CheckLimits();
    void StayHere(const QString &aviso);
    // An integer column, or a number of a numeric column where no decimals are taken.
    bool WholeNumber() const;
    // The text can be stored as it stands (a whole number without a decimal part).
    bool Readable() const;
    // What the operator reads beside the edit (its label), else the field's label.
    QString Caption() const;
    QString UnreadableText() const;

    TDBEditLink *m_bind;
    int m_decimais = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_returning = false; // the focus comes back after a correction
};
