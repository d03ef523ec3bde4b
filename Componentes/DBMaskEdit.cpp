/*
 * Passes values between a field and a masked line edit through a TDBEditLink: ToText refreshes the
 * mask and formats the value, FromText turns StoredText back into a value. A mask given to
 * SetEditMask wins over the field's own, and DoExit commits what was typed.
 */
#include "DBMaskEdit.h"

#include "DBBinding.h"
#include "DBEditLink.h"
#include "Field.h"

TDBMaskEditEx::TDBMaskEditEx(QWidget *parent) : TCustomEditEx(parent), m_bind(new TDBEditLink(this))
{
    m_filterPaste = true;
    m_bind->ToText = [this](const QVariant &v) {
        ApplyMask();
        return TextoDoCampo(Field(), v);
    };
    m_bind->FromText = [this](const QString &, bool *ok) { return ValorDoTexto(Field(), StoredText(), ok); };
}

void TDBMaskEditEx::SetDataSource(data::DataSource *source)
{
    m_bind->SetDataSource(source);
}
void TDBMaskEditEx::SetDataField(const QString &name)
{
    m_bind->SetDataField(name);
}
data::Field *TDBMaskEditEx::Field() const
{
    return m_bind->Field();
}

void TDBMaskEditEx::SetReadOnlyEx(bool on)
{
    m_bind->SetReadOnly(on);
    PaintState();
}

void TDBMaskEditEx::SetEditMask(const QString &mascara)
{
    m_ownMask = mascara;
    ApplyMask();
}

void TDBMaskEditEx::ApplyMask()
{
    const QString fonte = !m_ownMask.isEmpty() ? m_ownMask : (Field() ? Field()->EditMask() : QString());
    const TMascaraQt m = TraduzirMascara(fonte);
    // Setting an input mask makes Qt rebuild the text, so an unchanged mask is not set again.
    if (m.InputMask != m_mask.InputMask) {
        m_mask = m;
        setInputMask(m.InputMask);
    }
}

QString TDBMaskEditEx::StoredText() const
{
    if (m_mask.IsEmpty())
        return text();
    // Nothing typed stores nothing, whatever literals the mask has.
    const QString valor = ValorDaMascara(m_mask, displayText());
    // Read again without the literals: an untouched 00\.000\-999 that stores its literals gives
    // ".-" in valor, while digitado is empty.
    const QString digitado = ValorDaMascara({m_mask.InputMask, false, m_mask.Blank}, displayText());
    return digitado.isEmpty() ? QString() : valor;
}

QString TDBMaskEditEx::FilterPaste(const QString &texto) const
{
    return SoLetrasEDigitos(texto);
}

void TDBMaskEditEx::DoExit()
{
    PaintState();
    m_bind->Commit();
}
