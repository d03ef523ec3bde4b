/*
 * Turns each message, timed message and password call into a ui::PromptRequest, hands it to
 * ui::Prompts().Ask and reads the pressed button from the answer. Captions pass through
 * LegendaComTitulo on the way. The timed message goes on to a modal form of its own when the
 * service leaves the request unhandled; one static pointer tracks that form, which is how a second
 * timed message is turned away while the first is up.
 */
#include "UMensagem.h"

#include "Prompt.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>

QString TituloAplicacao()
{
    return QGuiApplication::applicationDisplayName();
}

// With the title "Loja", "Erro" becomes "Erro - Loja" and "Sobre a LOJA" stays as it is. Without
// an application title the caption is returned untouched, with no dangling dash.
QString LegendaComTitulo(const QString &aLegenda)
{
    const QString title = TituloAplicacao();
    if (title.isEmpty() || aLegenda.toUpper().contains(title.toUpper()))
        return aLegenda;
    return aLegenda + QStringLiteral(" - ") + title;
}

ui::PromptButton ExibirMensagem(const QString &aTexto, const QString &aLegenda, ui::PromptFlags aFlags,
                                bool aPrimeiroBotaoPadrao)
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Message;
    r.Text = aTexto;
    r.Caption = LegendaComTitulo(aLegenda);
    r.Flags = aPrimeiroBotaoPadrao ? aFlags : aFlags | ui::MbDefButton2;
    return ui::Prompts().Ask(r).Button;
}

// A QPointer, so it falls back to null by itself if the form is destroyed along with its parent
// window.
static QPointer<TfrmMensagemTime> g_mensagemTime;

TfrmMensagemTime *MensagemTimeAberta()
{
    return g_mensagemTime.data();
}

ui::PromptButton ExibirMensagemTime(const QString &aMensagem, const QString &aLegenda, int aSegundos,
                                    const QFont *aFonte, TTipoMensagem aTipo, bool aBloquearTudo, bool aMonoEspacado,
                                    TTipoPelumi aPelumi)
{
    // exec() below runs an event loop, so a timer or slot can call in here again while the form is
    // up.
    if (g_mensagemTime)
        return ui::IdNone;
    ui::PromptButton result = ui::IdNone;
    try {
        const QString caption = LegendaComTitulo(aLegenda);
        ui::PromptRequest r;
        r.Kind = ui::PromptKind::TimedMessage;
        r.Text = aMensagem;
        r.Caption = caption;
        r.Seconds = aSegundos;
        r.Tipo = aTipo;
        const ui::PromptAnswer answer = ui::Prompts().Ask(r);
        // Returning here leaves nothing to release: the form is not created yet.
        if (answer.Handled)
            return answer.Button;

        g_mensagemTime = new TfrmMensagemTime(QApplication::activeWindow());
        TfrmMensagemTime *form = g_mensagemTime;
        form->SetMensagem(aMensagem);
        form->setWindowTitle(caption);
        form->SetIntervalo(aSegundos);
        form->SetBloquearTudo(aBloquearTudo);
        form->SetMonoEspacado(aMonoEspacado);
        form->SetTipo(aTipo);
        form->SetPelumi(aPelumi);
        if (aFonte)
            form->lMensagem->setFont(*aFonte);
        const int modal = form->exec();
        result = modal == TfrmMensagemTime::mrOk       ? ui::IdYes
                 : modal == TfrmMensagemTime::mrCancel ? ui::IdNo
                                                       : ui::IdCancel;
    } catch (...) {
        // Reported only through the value computed so far.
    }
    // Reached after a normal close and after an exception alike; deleting null is harmless when no
    // form was made or it is already gone. An exception leaves the result at ui::IdNone.
    delete g_mensagemTime.data();
    g_mensagemTime = nullptr;
    return result;
}

bool InputQuerySenha(const QString &aLegenda, const QString &aPrompt, QString &aValor)
{
    constexpr int maxLength = 20;
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Input;
    r.Caption = LegendaComTitulo(aLegenda);
    r.Text = aPrompt;
    r.Password = true;
    r.MaxLength = maxLength;
    r.Value = aValor;
    const ui::PromptAnswer answer = ui::Prompts().Ask(r);
    if (answer.Button != ui::IdOk)
        return false;
    // Cut again here, so the 20-character limit holds whatever length the answer brings.
    aValor = answer.Value.left(maxLength);
    return true;
}

QString InputBoxSenha(const QString &aLegenda, const QString &aPrompt, const QString &aPadrao)
{
    QString value = aPadrao;
    return InputQuerySenha(aLegenda, aPrompt, value) ? value : aPadrao;
}
