#include "SpinEditEx.h"

#include "BalloonHint.h"

#include <QFocusEvent>
#include <QKeyEvent>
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

QValidator::State TSpinEditEx::validate(QString &text, int &pos) const
{
    // The base reads the locale's "." as grouping ("12.5" is 125) and drops a
    // decimal part it cannot keep: the mark is refused as it is typed or pasted.
    if (decimals() == 0) {
        const QLocale l = locale();
        for (const QString &marca : {QStringLiteral("."), QStringLiteral(","), l.decimalPoint(), l.groupSeparator()})
            if (!marca.isEmpty() && text.contains(marca))
                return QValidator::Invalid;
    }
    return QDoubleSpinBox::validate(text, pos);
}

void TSpinEditEx::keyPressEvent(QKeyEvent *e)
{
    // The operator is told why the mark did not enter, so that "12.5" does
    // not go on silently as 125.
    if (decimals() == 0 && !isReadOnly() && (e->text() == QLatin1String(".") || e->text() == QLatin1String(","))) {
        MostrarAlerta(this, QStringLiteral("Digite um número inteiro, sem casas decimais."));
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
    QDoubleSpinBox::focusOutEvent(e);
}
