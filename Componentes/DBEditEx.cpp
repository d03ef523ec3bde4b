/*
 * Adds number limits and a bound field to the base edit. On leaving, DoExit() checks the limits,
 * then whether the text can be read, and commits only when both pass. A failure goes to
 * StayHere(), which brings the focus back and sets m_returning so that DoEnter() does not take it
 * for a new entry. Limits and decimals are tied: setting one may change the other.
 */
#include "DBEditEx.h"

#include "BalloonHint.h"
#include "Currency.h"
#include "DBBinding.h"
#include "DBEditLink.h"
#include "DataSet.h"
#include "DataSource.h"
#include "FieldLink.h"
#include "LegendaDoFormulario.h"
#include "Recusa.h"

#include <QLocale>
#include <QTimer>

namespace
{

QString SemGrupos(double v, int decimais)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return decimais < 0 ? l.toString(v, 'f', QLocale::FloatingPointShortest) : l.toString(v, 'f', decimais);
}

// Decimals of a value written as text: the characters behind the first ",".
int DecimaisDe(double v)
{
    const QString t = SemGrupos(v, -1);
    const int p = int(t.indexOf(QLatin1Char(',')));
    // 12.25 is written "12,25": the comma is at 2 and the length is 5, which gives 2 decimals.
    return p < 0 ? 0 : int(t.size()) - p - 1;
}

// Cuts a value to n decimals by dropping characters of its text.
double Truncar(double v, int n)
{
    QString t = SemGrupos(v, -1);
    const int p = int(t.indexOf(QLatin1Char(',')));
    // Nothing is rounded: 12.345 cut to 2 decimals keeps the first 5 characters of "12,345", so
    // 12.34. With n at 0 the comma goes too.
    if (p >= 0)
        t = n > 0 ? t.left(p + 1 + n) : t.left(p);
    return LerValorDigitado(t).value_or(QStringLiteral("0")).toDouble();
}

} // namespace

TDBEditEx::TDBEditEx(QWidget *parent) : TCustomEditEx(parent), m_bind(new TDBEditLink(this))
{
    m_upperCase = true;
    m_filterTyping = true;
    m_filterPaste = true;
}

void TDBEditEx::SetDataSource(data::DataSource *source)
{
    m_bind->SetDataSource(source);
}
void TDBEditEx::SetDataField(const QString &name)
{
    m_bind->SetDataField(name);
}
data::Field *TDBEditEx::Field() const
{
    return m_bind->Field();
}

void TDBEditEx::SetReadOnlyEx(bool on)
{
    m_bind->SetReadOnly(on);
    PaintState();
}

void TDBEditEx::SetDecimais(int n)
{
    m_decimais = n;
    // The limits lose the decimals the edit no longer has: 99.99 becomes 99.9 with n at 1, and
    // raising n later does not bring them back.
    m_minValue = Truncar(m_minValue, n);
    m_maxValue = Truncar(m_maxValue, n);
}

void TDBEditEx::SetMaxValue(double v)
{
    m_maxValue = v;
    // A limit with more decimals widens the edit: 99.99 on an edit of 0 decimals sets 2.
    if (DecimaisDe(v) > m_decimais)
        SetDecimais(DecimaisDe(v));
}

void TDBEditEx::SetMinValue(double v)
{
    m_minValue = v;
    if (DecimaisDe(v) > m_decimais)
        SetDecimais(DecimaisDe(v));
}

bool TDBEditEx::AcceptDigit(QChar c, const TEstadoDigito &estado) const
{
    return RegraDigitoCompleta(c, estado, m_decimalSeparator, {m_decimais, m_minValue, m_maxValue, m_bind->Numeric()});
}

void TDBEditEx::BeforeInput()
{
    if (m_bind->Numeric())
        m_numbersOnly = true; // for good, as the column is numeric
}

bool TDBEditEx::SelectAllOnEnter() const
{
    return m_bind->Numeric();
}
bool TDBEditEx::SelectAllOnClick() const
{
    return m_bind->Numeric();
}

void TDBEditEx::DoEnter()
{
    if (m_returning) {
        // Back after a correction: the text on entry is still the one of the
        // first entry.
        m_returning = false;
        if (!isReadOnly() && m_colorSelection != clDefault)
            PintarFundo(this, m_colorSelection);
        selectAll();
        return;
    }
    TCustomEditEx::DoEnter();
}

void TDBEditEx::StayHere(const QString &aviso)
{
    MostrarAlerta(this, aviso);
    selectAll();
    m_returning = true;
    // The focus is still moving while DoExit() runs, so it is claimed back on a later turn of the
    // event loop. If the edit already has it, no entry follows to clear the flag.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        else
            m_returning = false;
        selectAll();
    });
}

bool TDBEditEx::CheckLimits()
{
    const QString t = text();
    // A maximum of 0 means no maximum. An empty text is checked only when the minimum is not 0,
    // and counts as 0: with a minimum of 5 it becomes "5".
    if (!((!t.isEmpty() && m_maxValue != 0) || m_minValue != 0))
        return true;
    // No number counts as 0 here: the field's own reading refuses it on leaving.
    const double v = LerValorDigitado(t).value_or(QStringLiteral("0")).toDouble();
    if (m_maxValue != 0 && v > m_maxValue) {
        setText(SemGrupos(m_maxValue, m_decimais));
        // setText() does not emit textEdited, so the edit on the field is begun here. The
        // corrected text is committed on the next leaving that passes the checks.
        m_bind->Link()->Edit();
        StayHere(QStringLiteral("O Valor não pode ser superior a ") + text());
        return false;
    }
    // A minimum of 0 does count once a maximum is set: with a maximum of 100, "-3" becomes "0".
    if (v < m_minValue) {
        setText(SemGrupos(m_minValue, m_decimais));
        m_bind->Link()->Edit();
        StayHere(QStringLiteral("O Valor não pode ser inferior a ") + text());
        return false;
    }
    return true;
}

void TDBEditEx::DoExit()
{
    TCustomEditEx::DoExit();
    if (isReadOnly())
        return;
    if (!CheckLimits())
        return;
    if (!Readable()) {
        StayHere(UnreadableText());
        return;
    }
    m_bind->Commit();
}

bool TDBEditEx::WholeNumber() const
{
    const data::Field *f = Field();
    return f && (f->DataType() == data::FieldType::Integer || f->DataType() == data::FieldType::LargeInt ||
                 (m_decimais == 0 && m_bind->Numeric()));
}

bool TDBEditEx::Readable() const
{
    // An edit of no decimals takes no decimal part, whatever its column holds.
    if (!m_bind->TextValid())
        return false;
    // An empty text is left to TextValid() alone, since it holds no whole number to read.
    return !WholeNumber() || text().trimmed().isEmpty() || LerInteiroDigitado(text()).has_value();
}

QString TDBEditEx::Caption() const
{
    const QString rotulo = RotuloDoControle(this);
    return !rotulo.isEmpty() ? rotulo : Field() ? Field()->DisplayLabel() : QString();
}

QString TDBEditEx::UnreadableText() const
{
    if (WholeNumber())
        return MensagemInteiroDigitado(Caption());
    return CampoNumerico(Field()) ? MensagemValorDigitado(Caption())
                                  : QStringLiteral("\"%1\" não é um valor válido para este campo.").arg(text());
}

bool TDBEditEx::RefuseUnreadable()
{
    if (isReadOnly() || !Field() || Readable())
        return false;
    RecusarComCaixa(this, UnreadableText());
    return true;
}
