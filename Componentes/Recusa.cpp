/*
 * Shows why a value is refused, then selects the control's text so that typing replaces it. The
 * box variant takes the focus back at once, the balloon variant from the event loop.
 */
#include "Recusa.h"

#include "BalloonHint.h"
#include "LegendaDoFormulario.h"
#include "UMensagem.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{

// Line edits and spin boxes alike have the slot.
void SelecionarTudo(QWidget *controle)
{
    QMetaObject::invokeMethod(controle, "selectAll");
}

} // namespace

void RecusarComCaixa(QWidget *controle, const QString &texto)
{
    ExibirMensagem(texto, LegendaDoFormulario(controle), ui::MbIconError);
    controle->setFocus(Qt::OtherFocusReason);
    SelecionarTudo(controle);
}

void RecusarComBalao(QWidget *controle, const QString &texto)
{
    MostrarAlerta(controle, texto);
    SelecionarTudo(controle);
    // The control is the timer's context, so the call is dropped if it is destroyed first.
    QTimer::singleShot(0, controle, [controle] {
        if (!controle->hasFocus())
            controle->setFocus(Qt::OtherFocusReason);
        SelecionarTudo(controle);
    });
}
