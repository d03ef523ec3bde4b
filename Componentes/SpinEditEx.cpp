#include "SpinEditEx.h"

#include "BalloonHint.h"
#include "FiltroEntrada.h"
#include "LegendaDoFormulario.h"
#include "Recusa.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

TSpinEditEx::TSpinEditEx(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(0);
    setRange(-2147483647.0, 2147483647.0);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_silent)
            Q_EMIT Change();
    });
}

void TSpinEditEx::SetValue(double v)
{
    if (m_activeChangeValue) {
        setValue(v);
        return;
    }
    const bool antes = m_silent;
    m_silent = true;
    setValue(v);
    m_silent = antes;
}

QString TSpinEditEx::Number(const QString &text) const
{
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    return t.trimmed();
}

bool TSpinEditEx::HasMark(const QString &text) const
{
    if (decimals() != 0)
        return false;
    const QLocale l = locale();
    for (const QString &marca : {QStringLiteral("."), QStringLiteral(","), l.decimalPoint(), l.groupSeparator()})
        if (!marca.isEmpty() && text.contains(marca))
            return true;
    return false;
}

QValidator::State TSpinEditEx::validate(QString &text, int &pos) const
{
    // The base reads the locale's "." as grouping ("12.5" is 125) and drops a
    // decimal part it cannot keep: a text with a mark is read here, and one
    // that is no whole number of the range stays as typed, to be refused.
    if (HasMark(text)) {
        const std::optional<qint64> n = LerInteiroDigitado(Number(text));
        return n && *n >= minimum() && *n <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    return QDoubleSpinBox::validate(text, pos);
}

void TSpinEditEx::fixup(QString &text) const
{
    // The base's fix takes the marks out ("12.5" becomes 125).
    if (!HasMark(text))
        QDoubleSpinBox::fixup(text);
}

double TSpinEditEx::valueFromText(const QString &text) const
{
    if (HasMark(text))
        if (const std::optional<qint64> n = LerInteiroDigitado(Number(text)))
            return double(*n);
    return QDoubleSpinBox::valueFromText(text);
}

bool TSpinEditEx::Unreadable() const
{
    if (isReadOnly() || !HasMark(text()))
        return false;
    QString t = text();
    int pos = 0;
    return validate(t, pos) != QValidator::Acceptable;
}

QString TSpinEditEx::RefusalText() const
{
    if (const std::optional<qint64> n = LerInteiroDigitado(Number(text()))) {
        QLocale l = locale();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        if (*n > maximum())
            return QStringLiteral("O Valor não pode ser superior a ") + l.toString(maximum(), 'f', 0);
        if (*n < minimum())
            return QStringLiteral("O Valor não pode ser inferior a ") + l.toString(minimum(), 'f', 0);
    }
    return MensagemInteiroDigitado(RotuloDoControle(this));
}

bool TSpinEditEx::RefuseUnreadable()
{
    if (!Unreadable())
        return false;
    RecusarComCaixa(this, RefusalText());
    return true;
}

void TSpinEditEx::keyPressEvent(QKeyEvent *e)
{
    // Enter would put the last value back over the typed text.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Unreadable()) {
        MostrarAlerta(this, RefusalText());
        selectAll();
        e->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(e);
}

void TSpinEditEx::SetColor(int cor)
{
    m_color = m_colorOriginal = cor;
    if (!isReadOnly())
        PintarFundo(this, cor);
}

void TSpinEditEx::SetReadOnlyEx(bool on)
{
    setReadOnly(on);
    setButtonSymbols(on ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
    PintarFundo(this, on ? m_colorReadOnly : m_colorOriginal);
}

void TSpinEditEx::focusInEvent(QFocusEvent *e)
{
    QDoubleSpinBox::focusInEvent(e);
    if (!isReadOnly())
        m_colorOriginal = m_color;
}

void TSpinEditEx::focusOutEvent(QFocusEvent *e)
{
    PintarFundo(this, isReadOnly() ? m_colorReadOnly : m_colorOriginal);
    if (Unreadable()) {
        // The base would put the last value back over what was typed: the
        // text stays, and the operator is sent back to it unless the window
        // only lost the activation.
        if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) {
            RecusarComBalao(this, RefusalText());
        }
        QCoreApplication::sendEvent(lineEdit(), e);
        QWidget::focusOutEvent(e);
        return;
    }
    QDoubleSpinBox::focusOutEvent(e);
}
