#include "EditNumericEx.h"

#include "Currency.h"

#include <QDoubleValidator>
#include <QLocale>

TEditNumericEx::TEditNumericEx(QWidget *parent) : TCustomEditEx(parent)
{
    m_filterTyping = true; // only the punctuation filter: the number filter is the validator's
    auto *v = new QDoubleValidator(this);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale());
    setValidator(v);
}

double TEditNumericEx::Value() const
{
    // Read as every typed amount is (LerValorDigitado).
    const std::optional<QString> n = LerValorDigitado(text());
    return n ? n->toDouble() : 0.0;
}

void TEditNumericEx::SetValue(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    setText(l.toString(v, 'f', QLocale::FloatingPointShortest));
}
