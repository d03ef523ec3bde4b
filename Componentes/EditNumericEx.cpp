/*
 * Holds a number as text and reads it on demand, as a whole number or as a typed amount depending
 * on m_inteiro. Text that cannot be read stays as typed: DoExit refuses it with a balloon,
 * RefuseUnreadable with a box.
 */
#include "EditNumericEx.h"

#include "Currency.h"
#include "FiltroEntrada.h"
#include "LegendaDoFormulario.h"
#include "Recusa.h"

#include <QLocale>

TEditNumericEx::TEditNumericEx(QWidget *parent) : TCustomEditEx(parent)
{
    m_filterTyping = true; // the punctuation filter, when asked
    // A validator's fix would take a point for grouping and change the
    // number ("12.5" to 125, "2345.67" to 234567): the reader decides.
    SetFiltroCaracter(
        [](QChar c) { return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(',') || c == QLatin1Char('.'); });
}

void TEditNumericEx::SetInteiro(bool on)
{
    m_inteiro = on;
    // With the punctuation filter off the point stays in the text, so 12.5 can be refused rather
    // than pass as 125.
    if (on)
        SetNoEspecialChar(false);
}

double TEditNumericEx::Value() const
{
    if (m_inteiro)
        return double(LerInteiroDigitado(text()).value_or(0));
    // Read as every typed amount is (LerValorDigitado).
    const std::optional<QString> n = LerValorDigitado(text());
    // Unreadable text answers 0 just as an empty one does; Unreadable tells them apart.
    return n ? n->toDouble() : 0.0;
}

void TEditNumericEx::SetValue(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Whole numbers are rounded, 2.6 to 3; others get the fewest decimals that still read back as
    // the same double.
    setText(l.toString(v, 'f', m_inteiro ? 0 : QLocale::FloatingPointShortest));
}

bool TEditNumericEx::Unreadable() const
{
    if (isReadOnly() || IsEmpty())
        return false;
    return m_inteiro ? !LerInteiroDigitado(text()) : !LerValorDigitado(text());
}

QString TEditNumericEx::RefusalText() const
{
    const QString rotulo = RotuloDoControle(this);
    if (m_inteiro)
        return MensagemInteiroDigitado(rotulo);
    return MensagemValorDigitado(rotulo.isEmpty() ? QStringLiteral("Valor") : rotulo);
}

bool TEditNumericEx::RefuseUnreadable()
{
    if (!Unreadable())
        return false;
    RecusarComCaixa(this, RefusalText());
    return true;
}

void TEditNumericEx::DoExit()
{
    TCustomEditEx::DoExit();
    if (Unreadable())
        RecusarComBalao(this, RefusalText());
}
