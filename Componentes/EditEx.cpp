/*
 * Sets the base edit to upper case and filtered input and, for whole numbers, swaps in their own
 * digit rule and refusal text.
 */
#include "EditEx.h"

#include "LegendaDoFormulario.h"

TEditEx::TEditEx(QWidget *parent) : TCustomEditEx(parent)
{
    m_upperCase = true;
    m_filterTyping = true;
    m_filterPaste = true;
}

void TEditEx::SetInteiro(bool on)
{
    m_inteiro = on;
    if (on)
        m_numbersOnly = true;
}

std::optional<qint64> TEditEx::ValorInteiro() const
{
    return LerInteiroDigitado(text());
}

bool TEditEx::AcceptDigit(QChar c, const TEstadoDigito &estado) const
{
    return m_inteiro ? RegraDigitoInteiro(c, estado, m_decimalSeparator) : TCustomEditEx::AcceptDigit(c, estado);
}

QString TEditEx::Recusa() const
{
    // An empty answer means accepted: a blank text passes, and so does anything when whole numbers
    // were not asked for.
    if (!m_inteiro || text().trimmed().isEmpty() || ValorInteiro())
        return {};
    return MensagemInteiroDigitado(RotuloDoControle(this));
}

void TEditEx::DoExit()
{
    TCustomEditEx::DoExit();
    RecusarAoSair();
}
