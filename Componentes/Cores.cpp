/*
 * Converts between stored integer colours and QColor, and uses both directions to set and read an
 * editor's background. System colours are looked up in the application palette at each call.
 */
#include "Cores.h"

#include <QApplication>
#include <QWidget>

namespace
{

// The few system colours the controls name, by their Windows index.
QColor CorDoSistema(int indice)
{
    const QPalette p = QApplication::palette();
    switch (indice) {
    case 5:
        return p.color(QPalette::Base); // window background
    case 8:
        return p.color(QPalette::Text); // window text
    case 13:
        return p.color(QPalette::Highlight);
    case 14:
        return p.color(QPalette::HighlightedText);
    case 15:
        return p.color(QPalette::Button); // button face
    case 18:
        return p.color(QPalette::ButtonText);
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase); // tooltip background
    default:
        // Any index without a case of its own falls back to the window colour.
        return p.color(QPalette::Window);
    }
}

} // namespace

QColor CorParaQColor(int cor)
{
    // The markers must be caught first, or clDefault would decode as black and clNone as white.
    if (cor == clDefault || cor == clNone)
        return {};
    const quint32 v = quint32(cor);
    if ((v & 0xFF000000u) == 0xFF000000u)
        return CorDoSistema(int(v & 0xFFu));
    // 0xE1FFFF gives red 255, green 255 and blue 225.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int QColorParaCor(const QColor &cor)
{
    if (!cor.isValid())
        return clDefault;
    return cor.red() | (cor.green() << 8) | (cor.blue() << 16);
}

void PintarFundo(QWidget *controle, int cor)
{
    QPalette p = controle->palette();
    const QColor c = CorParaQColor(cor);
    // The fallback comes from the application because the control's own palette may still hold an
    // earlier colour.
    p.setColor(QPalette::Base, c.isValid() ? c : QApplication::palette(controle).color(QPalette::Base));
    controle->setPalette(p);
}

int FundoAtual(const QWidget *controle)
{
    // A system colour comes back as plain red, green and blue, not as its index.
    return QColorParaCor(controle->palette().color(QPalette::Base));
}
