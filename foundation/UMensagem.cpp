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

QString LegendaComTitulo(const QString &aLegenda)
{
    const QString title = TituloAplicacao();
    if (title.isEmpty() || aLegenda.toUpper().contains(title.toUpper()))
        return aLegenda;
    return aLegenda + QStringLiteral(" - ") + title;
}

int ExibirMensagem(const QString &aTexto, const QString &aLegenda, int aFlags, bool aPrimeiroBotaoPadrao)
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::Message;
    r.Text = aTexto;
    r.Caption = LegendaComTitulo(aLegenda);
    r.Flags = aPrimeiroBotaoPadrao ? aFlags : aFlags + ui::MbDefButton2;
    return ui::Prompts().Ask(r).Button;
}

static QPointer<TfrmMensagemTime> g_mensagemTime;

TfrmMensagemTime *MensagemTimeAberta()
{
    return g_mensagemTime.data();
}

int ExibirMensagemTime(const QString &aMensagem, const QString &aLegenda, int aSegundos, const QFont *aFonte,
                       TTipoMensagem aTipo, bool aBloquearTudo, bool aMonoEspacado, TTipoPelumi aPelumi)
{
    if (g_mensagemTime)
        return 0;
    int result = 0;
    try {
        const QString caption = LegendaComTitulo(aLegenda);
        ui::PromptRequest r;
        r.Kind = ui::PromptKind::TimedMessage;
        r.Text = aMensagem;
        r.Caption = caption;
        r.Seconds = aSegundos;
        r.Tipo = aTipo;
        const ui::PromptAnswer answer = ui::Prompts().Ask(r);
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
        result = modal == TfrmMensagemTime::mrOk ? 6 : modal == TfrmMensagemTime::mrCancel ? 7 : 2;
    } catch (...) {
        // Reported only through the value computed so far.
    }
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
    aValor = answer.Value.left(maxLength);
    return true;
}

QString InputBoxSenha(const QString &aLegenda, const QString &aPrompt, const QString &aPadrao)
{
    QString value = aPadrao;
    return InputQuerySenha(aLegenda, aPrompt, value) ? value : aPadrao;
}
