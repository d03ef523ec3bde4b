// The program's message boxes, the timed message and the password prompts.
// Everything reaches the operator through the prompt service (ui::Prompts()).
#pragma once

#include "Prompt.h"
#include "UfrmMensagemTime.h"

#include <QString>

class QFont;

// The application title stamped on captions.
QString TituloAplicacao();
// caption + " - " + title, unless the caption already holds the title (any letter case).
QString LegendaComTitulo(const QString &aLegenda);

// Shows a message box with the flags of ui::PromptFlag added up (an icon and
// a button set: ui::MbIconError, ui::MbIconQuestion | ui::MbYesNo, ...);
// without aPrimeiroBotaoPadrao the second button is the default. Returns the
// button (ui::PromptButton): 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No.
int ExibirMensagem(const QString &aTexto, const QString &aLegenda, int aFlags, bool aPrimeiroBotaoPadrao = true);

// Shows the timed message form and waits: 6 when closed through "Ok", 7
// through "Cancelar" or "Sair", 2 for any other close, and 0 at once when a
// timed message is already on screen. Never throws.
int ExibirMensagemTime(const QString &aMensagem, const QString &aLegenda, int aSegundos, const QFont *aFonte = nullptr,
                       TTipoMensagem aTipo = tmtAviso, bool aBloquearTudo = false, bool aMonoEspacado = false,
                       TTipoPelumi aPelumi = tpelNenhum);
// The timed message on screen, or none.
TfrmMensagemTime *MensagemTimeAberta();

// Masked password prompt (at most 20 characters): true and the typed text in
// aValor when confirmed; aValor unchanged otherwise.
bool InputQuerySenha(const QString &aLegenda, const QString &aPrompt, QString &aValor);
// The typed text when confirmed, otherwise aPadrao.
QString InputBoxSenha(const QString &aLegenda, const QString &aPrompt, const QString &aPadrao);
