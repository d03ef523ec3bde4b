/*
 * Binds a button edit to one field by passing the source, the field name, the read-only state and
 * the commit on to m_bind. On leaving, the base class settles the colour and the changed flag,
 * then the text is either refused or committed.
 */
#include "DBButtonEditEx.h"

#include "Currency.h"
#include "DBEditLink.h"
#include "Field.h"
#include "LegendaDoFormulario.h"

TDBButtonEditEx::TDBButtonEditEx(QWidget *parent) : TButtonEditEx(parent), m_bind(new TDBEditLink(this))
{
    m_filterTyping = true;
    m_filterPaste = true;
}

void TDBButtonEditEx::SetDataSource(data::DataSource *source)
{
    m_bind->SetDataSource(source);
}
void TDBButtonEditEx::SetDataField(const QString &name)
{
    m_bind->SetDataField(name);
}
data::Field *TDBButtonEditEx::Field() const
{
    return m_bind->Field();
}

void TDBButtonEditEx::SetReadOnlyEx(bool on)
{
    m_bind->SetReadOnly(on);
    PaintState();
}

bool TDBButtonEditEx::AcceptDigit(QChar c, const TEstadoDigito &estado) const
{
    return m_bind->Numeric() ? RegraDigitoInteiro(c, estado, m_decimalSeparator)
                             : TButtonEditEx::AcceptDigit(c, estado);
}

QString TDBButtonEditEx::Recusa() const
{
    const data::Field *f = Field();
    if (!f || m_bind->TextValid())
        return {};
    QString rotulo = RotuloDoControle(this);
    if (rotulo.isEmpty())
        rotulo = f->DisplayLabel();
    // Integer columns are picked out first, so they get the whole-number message rather than the
    // general numeric one.
    if (f->DataType() == data::FieldType::Integer || f->DataType() == data::FieldType::LargeInt)
        return MensagemInteiroDigitado(rotulo);
    if (m_bind->Numeric())
        return MensagemValorDigitado(rotulo);
    return QStringLiteral("\"%1\" não é um valor válido para este campo.").arg(text());
}

void TDBButtonEditEx::BeforeInput()
{
    if (m_bind->Numeric())
        m_numbersOnly = true;
}

void TDBButtonEditEx::DoExit()
{
    TButtonEditEx::DoExit();
    // A refusal also counts when the window merely lost the activation, so the text is not
    // committed then either.
    if (!RecusarAoSair())
        m_bind->Commit();
}
